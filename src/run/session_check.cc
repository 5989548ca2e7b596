/*
 * Builds the report for --check: "subject: fact" lines telling what a print run here would use,
 * and whether it would be ready. CheckSession reports the folders, the session files, the language
 * and format characters, and the e-mail sender. It then reports the output setting, each printer
 * lpt1 to lpt9, probed where its kind can be, and the printer profile. It ends with a result line.
 * Report gathers the lines and looks at files through the context's FileSystem; nothing is
 * written.
 */
#include "run/session_check.h"

#include "printer/device_map.h"
#include "printer/output_device.h"
#include "printer/printer_modes.h"
#include "printer/printer_profile.h"
#include "printer/profile_check.h"
#include "run/print_run.h"
#include "settings/format_characters.h"
#include "settings/print_settings.h"
#include "settings/profile_reader.h"
#include "settings/session_files.h"
#include "settings/session_settings.h"
#include "util/version.h"

namespace zul {
namespace {

// Where a folder came from, in words. The session file case names that file's path.
std::string FolderSourceText(FolderSource source, const SessionFolders& folders) {
  switch (source) {
    case FolderSource::kNone:
      return "nothing set: the current folder";
    case FolderSource::kZulTmp:
      return "ZULTMP";
    case FolderSource::kTerminalFolder:
      return "ZULTMP is not set: the terminal folder";
    case FolderSource::kSessionFile:
      return "Dir in [Terminal] of " + folders.session_file;
    case FolderSource::kZulTerm:
      return "ZULTERM";
    case FolderSource::kTerm:
      return "TERM, which names a folder";
  }
  return "";
}

// kCatalan and any unlisted value fall through to "Catalan".
std::string LanguageName(Language language) {
  switch (language) {
    case Language::kSpanish:
      return "Spanish";
    case Language::kGalician:
      return "Galician";
    case Language::kAranese:
      return "Aranese";
    case Language::kCatalan:
      break;
  }
  return "Catalan";
}

// Collects the report's lines; Take moves them out once, at the end.
class Report {
 public:
  explicit Report(const CheckContext& context) : context_(context) {}

  void Line(const std::string& subject, const std::string& fact) {
    check_.lines.push_back(subject + ": " + fact);
  }

  // A folder, where it came from, and whether it is there.
  void Folder(const std::string& subject, const std::string& folder, FolderSource source,
              const SessionFolders& folders) {
    // An empty folder means the current folder, so the current folder's path is shown in its
    // place.
    Line(subject, (folder.empty() ? context_.current_folder : folder) + " (" +
                      FolderSourceText(source, folders) + ")");
    // Relative folders get a second line that names the folder they are taken from.
    if (!folder.empty() && folder.front() != '/') {
      Line(subject, "relative: taken from the current folder " + context_.current_folder);
    }
    // An empty folder is checked as ".", the same current folder shown above.
    if (!context_.files.IsDirectory(folder.empty() ? "." : folder)) Line(subject, "missing");
  }

  // A file a run reads: where it is, and whether it can be read. True when it can.
  bool File(const std::string& subject, const std::string& path) {
    std::string ignored;
    const std::string found = context_.files.Resolve(path);
    // Only the success of this read matters; its bytes are not used.
    if (context_.files.ReadPrefix(path, 0, &ignored)) {
      Line(subject, found);
      return true;
    }
    // A path that cannot be read and is not a folder is reported as missing, whatever the reason.
    Line(subject,
         found + (context_.files.IsDirectory(path) ? " (a folder, not a file)" : " (missing)"));
    return false;
  }

  SessionCheck Take() { return std::move(check_); }

 private:
  const CheckContext& context_;
  SessionCheck check_;
};

// The profile a run would take for `device_code`, decoded slot by slot, and its defects.
void CheckProfile(Report& report, FileSystem& files, const std::string& path, bool found,
                  char device_code) {
  // A device code without a profile key never reads the file, as in ReadRenderProfile.
  if (PrinterKey(device_code) == 0) {
    report.Line("printer profile",
                "not read for this printer (its device code is no digit): plain text");
    return;
  }
  if (!found) {
    report.Line("printer profile",
                std::string("none: plain text (a run creates ") + kPrinterProfileName + " empty)");
    return;
  }
  std::string bytes;
  // The result is not checked: a failed read leaves `bytes` empty and is reported as an empty
  // profile.
  files.ReadPrefix(path, kPrinterProfileReach, &bytes);
  if (bytes.empty()) {
    report.Line("printer profile", "empty: plain text");
    return;
  }
  const ProfileCheck check = CheckPrinterProfile(bytes, device_code);
  // A signature means a file with blocks, one per printer; otherwise the whole file is one
  // printer's profile.
  if (check.signature) {
    report.Line("printer profile", "block " + std::to_string(check.block) + " of " +
                                       std::to_string(check.blocks) + ", " +
                                       std::to_string(check.entries) + " entries each");
  } else {
    report.Line("printer profile", "one printer, without blocks");
  }
  // In the order the file stores them.
  for (size_t slot = 0; slot < kProfileSlots; ++slot) {
    // Each slot is shown under its mode's name, with its bytes described.
    const PrinterMode& mode = ModeOfSlot(static_cast<ProfileSlot>(slot));
    report.Line(std::string(mode.name), DescribeBytes(check.profile[mode.slot]));
  }
  // The defects follow the slots, one line each.
  for (const std::string& defect : check.defects) report.Line("profile defect", defect);
}

}  // namespace

// Reads settings and probes printers but prints nothing. `ready` is true only when the command
// file can be read, the chosen printer can be reached, and the terminal folder can be written.
SessionCheck CheckSession(const CheckContext& context) {
  FileSystem& files = context.files;
  const Environment& env = context.env;
  Report report(context);
  report.Line("zulprint " + std::string(ProgramVersion()),
              "what a print run here would use; nothing is printed or changed");

  const SessionFolders folders = FindSessionFolders(env, files);
  const SessionSettings settings = LoadSessionSettings(env, files);
  report.Folder("temporary folder", folders.temp, folders.temp_source, folders);
  report.Folder("terminal folder", folders.terminal, folders.terminal_source, folders);
  // The calculator's tape is kept there: a folder the user cannot write loses it silently.
  const std::string terminal_folder = folders.terminal.empty() ? "." : folders.terminal;
  // Only a folder that exists is tested for writing; a missing one is already reported by Folder.
  const bool terminal_unwritable =
      files.IsDirectory(terminal_folder) && !files.CanWriteIn(terminal_folder);
  if (terminal_unwritable) {
    report.Line("terminal folder", "cannot be written: the calculator's tape would not be kept");
  }
  report.Line("program folder",
              settings.ExeDir.empty() ? "none (ZULEXE is not set)" : settings.ExeDir + " (ZULEXE)");

  const SessionFilePaths paths = PathsOfSessionFiles(env, settings);
  report.File(SessionFile::kName, paths.session_file);
  report.File(TerminalFile::kName, paths.terminal_file);
  report.File(UserProfile::kName, paths.user_profile);
  report.File(PrintProfile::kName, paths.print_profile);
  const std::string& profile_path = paths.printer_profile;
  const bool profile_found = report.File(kPrinterProfileName, profile_path);
  const bool commands_found = report.File(kCommandFileName, paths.command_file);

  report.Line("language", settings.LanguageCode + " (" + LanguageName(settings.Language) + ")");
  FormatCharacters formats;
  LoadDateCharacters(formats, env, files);
  LoadNumberCharacters(formats, env, files);
  report.Line("date characters",
              "separator " + std::string(1, *formats.DatCaracter) + ", order " + *formats.DatOrdre);
  report.Line("number characters", "decimal " + std::string(1, *formats.DecCaracter) +
                                       ", thousands " + std::string(1, *formats.MilCaracter));

  const PrintSettings print = LoadPrintSettings(files, settings.TerminalDir);
  // PerCorreu 0 means no sender is started; otherwise the sender's path is shown, and PrtTambe
  // adds a note.
  if (print.PerCorreu == 0) {
    report.Line("e-mail sender", "not started (PerCorreu is off)");
  } else {
    report.Line("e-mail sender", MailSenderPath(files, settings.ExeDir) +
                                     ", started at the end (PerCorreu is on" +
                                     (print.PrtTambe != 0 ? ", PrtTambe too)" : ")"));
  }

  const std::string setting =
      ReadProfileString(files, paths.terminal_file, TerminalFile::kSistema, TerminalFile::kSortida);
  // The output setting gives the device code. That code chooses both the printer that must be
  // reachable and the profile that is checked below.
  const char device_code = DeviceCode(setting);
  const std::string printer = DeviceName(device_code);
  report.Line("output setting", (setting.empty() ? "none" : setting) + ": the printer " + printer);
  bool printer_reached = false;
  // All nine printers are described and probed, not only the chosen one; the subject keeps the
  // first four characters of each name.
  for (char digit = '1'; digit <= '9'; ++digit) {
    const std::string name = DeviceName(digit);
    const PrinterTarget target = MapDevice(files, settings.TerminalDir, name, context.kinds);
    std::string fact = DescribeTarget(target) + ": ";
    TargetReach reach;
    // A kind without a probe leaves `reach` at its default value; that value is what the chosen
    // printer's reachability becomes.
    if (target.kind->probe == nullptr) {
      fact += "whether it can be reached is not known";
    } else {
      reach = target.kind->probe(target, context.clock);
      fact +=
          (reach.reachable ? std::string("reachable")
                           : "not reachable, fault " + std::to_string(FaultNumber(reach.fault))) +
          " (" + reach.text + ")";
    }
    report.Line(name.substr(0, 4), fact);
    // If the setting names no printer among the nine, `printer_reached` stays false and the result
    // says it cannot be reached.
    if (name == printer) printer_reached = reach.reachable;
  }

  CheckProfile(report, files, profile_path, profile_found, device_code);

  SessionCheck check;
  std::string result;
  // Every reason is collected and joined with "; ", so one result line names all the problems.
  if (!commands_found) result = "no print command file";
  if (!printer_reached) result += (result.empty() ? "" : "; ") + printer + " cannot be reached";
  if (terminal_unwritable) {
    result += (result.empty() ? "" : "; ") + std::string("the terminal folder ") +
              (folders.terminal.empty() ? context.current_folder : folders.terminal) +
              " cannot be written";
  }
  report.Line("result", result.empty() ? "ready: a run would find its command file and printer"
                                       : "not ready: " + result);
  check = report.Take();
  // Uses the same three conditions as the result text, so the result line and `ready` always
  // agree.
  check.ready = commands_found && printer_reached && !terminal_unwritable;
  return check;
}

}  // namespace zul
