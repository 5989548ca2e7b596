/*
 * Builds a history record from how a listing ended and hands it to KeepListing, which applies
 * `bounds`. A reprint copies title, environment and files from the earlier record. Otherwise they
 * come from the captured command file, the recorded variables and the session files read now. Each
 * failure only ends in a console message.
 */
#include "run/listing_history.h"

#include "settings/session_settings.h"

namespace zul {
namespace {

// Abandoned is tested first, so an abandoned listing with no pages still counts as abandoned. Zero
// pages and zero lines count as nothing; otherwise the outcome is printed when a queue confirmed
// it and sent when not.
ListingOutcome OutcomeOf(const ListingEnd& end) {
  if (end.abandoned) return ListingOutcome::kAbandoned;
  if (end.pages == 0 && end.lines == 0) return ListingOutcome::kNothing;
  return end.printed ? ListingOutcome::kPrinted : ListingOutcome::kSent;
}

}  // namespace

void RecordListing(Session& session, const ListingEnd& end, const HistoryBounds& bounds) {
  HistoryFolder& folder = *session.history;
  const Environment& env = session.platform.env;
  HistoryRecord record;
  record.time = folder.NowSeconds();
  record.user = env.Get("USER");
  // LOGNAME is used only when USER gives an empty value.
  if (record.user.empty()) record.user = env.Get("LOGNAME");
  record.device = end.device;
  record.target = end.target;
  record.pages = end.pages;
  record.lines = end.lines;
  record.outcome = OutcomeOf(end);
  if (end.abandoned) {
    record.page_at = end.stopped.page > 0 ? end.stopped.page : 1;
    record.line_at = end.stopped.line + 1;
  }
  record.jobs = end.jobs;
  record.faults = end.faults;
  // Only `reprint` is new here; the words come from the session's choices.
  if (const HistoryRecord* again = session.choices.reprint_of) {
    record.title = again->title;
    record.reprint = session.choices.reprint_words;
    record.environment = again->environment;
    record.files = again->files;
  } else {
    // Without a complete capture no record is kept at all. The message names the bound in
    // megabytes, and KeepListing is never called.
    if (end.capture == nullptr || !end.capture->Complete()) {
      session.platform.console.ReportMessage(
          HistoryNotKeptLine(folder.Where(), "the listing is larger than the history may be (" +
                                                 std::to_string(bounds.megabytes) + " MB)"));
      return;
    }
    record.title = ListingTitle(end.capture->bytes());
    // Every recorded variable is stored, even one whose value is empty.
    for (const char* name : kRecordedVariables)
      record.environment.emplace_back(name, env.Get(name));
    const SessionFilePaths paths = PathsOfSessionFiles(env, session.settings);
    // The command file comes first and is always marked present with the captured bytes. For each
    // of the other five files, `present` is whatever ReadAll returned.
    record.files.push_back(HistoryFile{paths.command_file, true, end.capture->bytes()});
    for (const std::string* path : {&paths.session_file, &paths.terminal_file, &paths.user_profile,
                                    &paths.print_profile, &paths.printer_profile}) {
      HistoryFile file{*path, false, {}};
      file.present = session.platform.files.ReadAll(*path, &file.bytes);
      record.files.push_back(std::move(file));
    }
  }
  // An empty string from KeepListing means the record was kept.
  const std::string failure = KeepListing(folder, record, bounds);
  if (!failure.empty()) session.platform.console.ReportMessage(failure);
}

}  // namespace zul
