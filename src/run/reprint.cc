/*
 * Helpers for reprinting a history record. They turn its kept files and variables into maps for
 * the overlays, check the requested pages against the listing as its run would count them, and
 * phrase the request for the record.
 */
#include "run/reprint.h"

#include "platform/read_once_files.h"
#include "run/print_run.h"
#include "settings/print_settings.h"
#include "settings/session_settings.h"

namespace zul {

std::map<std::string, std::optional<std::string>> RecordedFiles(const HistoryRecord& record) {
  std::map<std::string, std::optional<std::string>> files;
  for (const HistoryFile& file : record.files) {
    // If a path was kept twice, the later entry wins. Absent files map to nullopt, so the overlay
    // shows them as missing.
    files[file.path] = file.present ? std::optional<std::string>(file.bytes) : std::nullopt;
  }
  return files;
}

std::map<std::string, std::string> RecordedVariables(const HistoryRecord& record) {
  return {record.environment.begin(), record.environment.end()};
}

std::string CheckReprintPages(const HistoryRecord& record, int number, const PageRanges& pages,
                              const Environment& env, FileSystem& files) {
  ReadOnceFiles profiles(files);
  const SessionSettings settings = LoadSessionSettings(env, profiles);
  const PrintSettings print = LoadPrintSettings(profiles, settings.TerminalDir);
  // The command file is looked up by the path the record's session would use. A record without
  // that file counts as an empty listing.
  const HistoryFile* commands = record.File(PathsOfSessionFiles(env, settings).command_file);
  const int32_t count = CountListingPages(commands ? commands->bytes : "", print);
  // For example, a listing with 12 pages and "--pages 20-" gives "listing 3 has 12 pages; --pages
  // 20- names none of them".
  if (pages.Meets(count)) return {};
  return "zulprint: listing " + std::to_string(number) + " has " + std::to_string(count) +
         (count == 1 ? " page" : " pages") + "; --pages " + PageRangesText(pages) +
         " names none of them";
}

std::string ReprintWords(const std::optional<PageRanges>& pages, int copies,
                         const std::string& device_name) {
  std::string words = "printed again";
  if (pages) words += ", pages " + PageRangesText(*pages);
  // One copy and an empty device name are left out, so (none, 1, "") gives just "printed again".
  if (copies != 1) words += ", " + std::to_string(copies) + " copies";
  if (!device_name.empty()) words += ", on " + device_name;
  return words;
}

}  // namespace zul
