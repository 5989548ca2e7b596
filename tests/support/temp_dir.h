#ifndef ZUL_TESTS_SUPPORT_TEMP_DIR_H_
#define ZUL_TESTS_SUPPORT_TEMP_DIR_H_

#include <string>
#include <string_view>

namespace zul::testing {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder's path, ending with "/".
  const std::string& path() const { return path_; }
  // Writes a file below the folder (creating folders on the way); returns its full path.
  std::string Write(const std::string& name, std::string_view contents) const;
  // Contents of a file below the folder; empty when missing.
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace zul::testing

#endif  // ZUL_TESTS_SUPPORT_TEMP_DIR_H_
