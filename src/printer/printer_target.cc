/*
 * Describes targets as the device section writes them and resolves path values against the
 * terminal folder.
 */
#include "printer/printer_target.h"

namespace zul {

std::string DescribeTarget(const PrinterTarget& target) {
  if (target.kind == nullptr) return target.address;
  return std::string(target.kind->prefix) + target.address;
}

std::string TargetFilePath(const TargetValue& value) {
  std::string path(value.text);
  // An empty value names the terminal folder itself.
  if (path.empty() || path.front() != '/') path = value.terminal_dir + path;
  return value.files.Resolve(path);
}

}  // namespace zul
