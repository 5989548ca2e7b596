// zulprint --check on a temporary session folder: what it tells, its exit status, and that it
// leaves every file as it found it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/loopback_socket.h"
#include "support/print_scheduler.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

// A socket on 127.0.0.1 that takes connections (the kernel completes them without an accept).
class Listener {
 public:
  // BindLoopback fills port_ through the pointer. port_ is declared first, so its own initialiser
  // to 0 runs before and cannot overwrite the bound port.
  Listener() : fd_(BindLoopback({.backlog = 8}, &port_)) {}
  ~Listener() { Close(); }
  // Setting fd_ to -1 makes a second call, and the destructor after an explicit Close, do nothing.
  // Closing early leaves a port nobody listens on.
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  std::string port() const { return std::to_string(port_); }

 private:
  uint16_t port_ = 0;  // before fd_, which the constructor sets with it
  int fd_;
};

// Every entry below a folder with its kind, size, time of change and contents.
std::string Snapshot(const std::string& folder) {
  // One line per entry, so the whole folder compares as a single string before and after a run.
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    std::ostringstream line;
    // symlink_status records a link's own kind rather than its target's. The write time in raw
    // ticks shows any touch, even one that leaves the contents alone.
    line << entry.path().string() << ' ' << static_cast<int>(entry.symlink_status().type()) << ' '
         << entry.last_write_time().time_since_epoch().count();
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      // Streaming rdbuf appends the whole file, binary bytes included.
      line << ' ' << in.rdbuf();
    }
    entries.push_back(line.str());
  }
  // Directory order is unspecified, so sorting makes two snapshots of an unchanged folder equal.
  std::sort(entries.begin(), entries.end());
  std::string all;
  for (const std::string& entry : entries) all += entry + "\n";
  return all;
}

// A sound one-printer profile: Pitch10 ESC P, BoldOn ESC E, BoldOff ESC F, the rest empty.
const std::string kProfile =
    "02\x1b"
    "P000000000000"
    "02\x1b"
    "E02\x1b"
    "F000000";

// The report for kProfile, one line per slot in profile order; CompleteSession expects it
// verbatim.
const std::string kExpectedProfileLines =
    "printer profile: one printer, without blocks\n"
    "Pitch10: ESC P (27 80)\n"
    "Pitch12: empty\n"
    "Pitch17: empty\n"
    "DoubleWidthOn: empty\n"
    "DoubleWidthOff: empty\n"
    "UnderlineOn: empty\n"
    "UnderlineOff: empty\n"
    "BoldOn: ESC E (27 69)\n"
    "BoldOff: ESC F (27 70)\n"
    "ItalicOn: empty\n"
    "ItalicOff: empty\n"
    "PageStart: empty\n";

// dir_ is the session folder the program reads. out_ catches its output, so the run's own files
// never alter the snapshot of dir_. result_ keeps the last run for exit-status checks.
class CheckProgramTest : public ::testing::Test {
 protected:
  // A session whose temporary and terminal folder is the test's folder.
  void WriteSession(const std::string& devices, const std::string& output = "1") {
    // Sortida picks the output the report follows. The INI files use CR LF line ends.
    dir_.Write("VaroTerm.ini", "[Sistema]\r\nSortida=" + output + "\r\nIdioma=SPA\r\n");
    // PerCorreu=0 yields the report line saying the e-mail sender is not started.
    dir_.Write("ZULPRINT.INI", "[Entrada]\r\nPerCorreu=0\r\n[Dispositius]\r\n" + devices);
    dir_.Write("Printer.cfg", kProfile);
    dir_.Write("zulprint.tmp", "1,Hola,1\r\n");
    dir_.Write("Varo.ini", "[Usuari]\r\nDecCaracter=,\r\n");
  }

  // Runs zulprint --check; the output with the session folder written as $S/.
  std::string Check(std::vector<std::string> environment = {}) {
    // ZULTMP, ZULTERM and ZULROOT all point at the session folder. Nothing else is inherited from
    // the test's own environment.
    std::vector<std::string> base = {"PATH=/usr/bin:/bin", "ZULTMP=" + dir_.path(),
                                     "ZULTERM=" + dir_.path(), "ZULROOT=" + dir_.path(),
                                     "TERM=dumb"};
    for (const std::string& entry : environment) {
      // name keeps the '='. So "ZULTERM=" removes any base ZULTERM entry and, being equal to name,
      // adds nothing; this is how a test unsets a variable. "ZULTERM=x" would replace it instead.
      const std::string name = entry.substr(0, entry.find('=') + 1);
      std::erase_if(base, [&](const std::string& b) { return b.starts_with(name); });
      if (entry != name) base.push_back(entry);
    }
    ProgramRun run;
    run.program = ZULPRINT_BIN;
    run.arguments = {"--check"};
    run.environment = base;
    run.working_dir = dir_.path();
    run.stdout_path = out_.path() + "stdout.txt";
    run.stderr_path = out_.path() + "stderr.txt";
    run.unprivileged = unprivileged_;
    // Taken before the run and compared after, so any file the check writes, touches or removes
    // fails the test.
    const std::string before = Snapshot(dir_.path());
    result_ = RunProgram(run);
    EXPECT_TRUE(result_.exited) << Describe(result_);
    EXPECT_EQ(Snapshot(dir_.path()), before) << "--check changed the session folder";
    // Any text on standard error fails the test.
    EXPECT_EQ(out_.Read("stderr.txt"), "");
    std::string text = out_.Read("stdout.txt");
    // dir_.path() ends with '/', so "$S/" stands for it whole. The search restarts at the
    // replacement, which holds no absolute path, so the loop ends.
    for (size_t at = 0; (at = text.find(dir_.path(), at)) != std::string::npos;) {
      text.replace(at, dir_.path().size(), "$S/");
    }
    return text;
  }

  TempDir dir_;
  TempDir out_;  // the program's own output, outside the session folder
  ProgramResult result_;
  bool unprivileged_ = false;  // run as root: the check runs as the user nobody
};

// lpt1 to lpt5 cover a file, a command, a network socket, a device and a PDF file. lpt6 to lpt9
// are not set and fall back to /dev/lp5 to /dev/lp8, one below their number.
TEST_F(CheckProgramTest, CompleteSession) {
  Listener printer;
  WriteSession("lpt1=listing.prn\r\nlpt2=|cat\r\nlpt3=socket://127.0.0.1:" + printer.port() +
               "\r\nlpt4=/dev/null\r\nlpt5=pdf:listing.pdf\r\n");
  const std::string port = printer.port();
  EXPECT_EQ(Check(),
            "zulprint 1.0.0: what a print run here would use; nothing is printed or changed\n"
            "temporary folder: $S/ (ZULTMP)\n"
            "terminal folder: $S/ (ZULTERM)\n"
            "program folder: none (ZULEXE is not set)\n"
            "Sessio.ini: $S/Sessio.ini (missing)\n"
            "VaroTerm.ini: $S/VaroTerm.ini\n"
            "Varo.ini: $S/Varo.ini\n"
            "ZULPRINT.INI: $S/ZULPRINT.INI\n"
            "Printer.cfg: $S/Printer.cfg\n"
            "zulprint.tmp: $S/zulprint.tmp\n"
            "language: SPA (Spanish)\n"
            "date characters: separator /, order DMA\n"
            "number characters: decimal ,, thousands .\n"
            "e-mail sender: not started (PerCorreu is off)\n"
            "output setting: 1: the printer lpt1:\n"
            "lpt1: $S/listing.prn: reachable (a file, created by a run)\n"
            "lpt2: |cat: reachable (the command /usr/bin/cat, not started)\n"
            "lpt3: socket://127.0.0.1:" +
                port +
                ": reachable (a network printer, takes a connection (reset at once))\n"
                "lpt4: /dev/null: reachable (a printer device, opens for writing)\n"
                "lpt5: pdf:$S/listing.pdf: reachable (a file, created by a run)\n"
                "lpt6: /dev/lp5: not reachable, fault 68 (no such device: no printer is plugged "
                "in there)\n"
                "lpt7: /dev/lp6: not reachable, fault 68 (no such device: no printer is plugged "
                "in there)\n"
                "lpt8: /dev/lp7: not reachable, fault 68 (no such device: no printer is plugged "
                "in there)\n"
                "lpt9: /dev/lp8: not reachable, fault 68 (no such device: no printer is plugged "
                "in there)\n" +
                kExpectedProfileLines +
                "result: ready: a run would find its command file and printer\n");
  // A ready session gives exit status 0.
  EXPECT_EQ(result_.exit_status, 0);
}

// Each kind of printer that cannot be reached now, chosen by the output setting: exit status 1.
TEST_F(CheckProgramTest, UnreachablePrinterOfEachKind) {
  Listener gone;
  const std::string port = gone.port();
  // Closing the listener frees the port, so the connection in case 4 is refused.
  gone.Close();
  // Device paths are relative to the session folder, so nofolder/ lies inside it and is missing.
  // lpt6 is the session folder itself.
  WriteSession(
      "lpt1=/dev/usb/zulprint-none\r\nlpt2=nofolder/listing.prn\r\n"
      "lpt3=|zulprint-no-such-command -o raw\r\nlpt4=socket://127.0.0.1:" +
      port + "\r\nlpt5=png:nofolder/page.png\r\nlpt6=" + dir_.path() + "\r\n");
  struct Case {
    std::string output;
    std::string line;
  };
  const Case kCases[] = {
      {"1",
       "lpt1: /dev/usb/zulprint-none: not reachable, fault 68 (no such device: no printer is "
       "plugged in there)"},
      {"2",
       "lpt2: $S/nofolder/listing.prn: not reachable, fault 76 (the folder $S/nofolder does not "
       "exist)"},
      {"3",
       "lpt3: |zulprint-no-such-command -o raw: not reachable, fault 53 (zulprint-no-such-command "
       "is not found on PATH)"},
      {"4", "lpt4: socket://127.0.0.1:" + port +
                ": not reachable, fault 24 (the connection: Connection refused)"},
      {"5",
       "lpt5: png:$S/nofolder/page.png: not reachable, fault 76 (the folder $S/nofolder does not "
       "exist)"},
      {"6", "lpt6: $S/: not reachable, fault 75 (a folder, not a file)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.output);
    // Only the output setting changes between cases, and this VaroTerm.ini has no Idioma line.
    dir_.Write("VaroTerm.ini", "[Sistema]\r\nSortida=" + c.output + "\r\n");
    const std::string text = Check();
    EXPECT_NE(text.find("\n" + c.line + "\n"), std::string::npos) << text;
    // Compared as strings, outputs 1 to 3 expect a colon after the printer name in the result
    // line, and 4 to 6 do not.
    EXPECT_NE(text.find("\nresult: not ready: lpt" + c.output + (c.output < "4" ? ":" : "") +
                        " cannot be reached\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(result_.exit_status, 1);
  }
}

TEST_F(CheckProgramTest, MissingTerminalFolder) {
  WriteSession("lpt1=listing.prn\r\n");
  dir_.Write("Sessio.ini", "[Terminal]\r\nDir=" + dir_.path() + "gone\r\n");
  // Unsetting ZULTERM makes the terminal folder come from Dir in Sessio.ini, which names a folder
  // that does not exist.
  const std::string text = Check({"ZULTERM="});
  // Each string is searched for as a whole, so lines inside one string must be adjacent, while the
  // strings may come in any order.
  for (const std::string line : {
           "terminal folder: $S/gone/ (Dir in [Terminal] of $S/Sessio.ini)\n"
           "terminal folder: missing\n",
           "ZULPRINT.INI: $S/gone/ZULPRINT.INI (missing)\n"
           "Printer.cfg: $S/gone/Printer.cfg (missing)\n",
           // Without the terminal's ZULPRINT.INI, lpt1 is the kernel's first parallel port.
           "lpt1: /dev/lp0: not reachable, fault 68",
           "printer profile: none: plain text (a run creates Printer.cfg empty)\n",
           "result: not ready: lpt1: cannot be reached\n",
       }) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  EXPECT_EQ(result_.exit_status, 1);
}

// A terminal folder the user may read but not write: the calculator's tape would be lost, so the
// session is not ready, whatever else holds.
TEST_F(CheckProgramTest, TerminalFolderTheUserCannotWrite) {
  // /dev/null is reachable, so the unwritable folder alone makes the session not ready.
  WriteSession("lpt1=/dev/null\r\n");
  // Mode 0555 lets the folder be read and entered but not written, so Snapshot can still read it.
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
  unprivileged_ = true;
  // Restoring 0700 after the run lets the folder be written again for cleanup.
  const std::string text = Check();
  ::chmod(dir_.path().c_str(), 0700);
  for (const std::string line : {
           "terminal folder: $S/ (ZULTERM)\n"
           "terminal folder: cannot be written: the calculator's tape would not be kept\n",
           "lpt1: /dev/null: reachable",
           "result: not ready: the terminal folder $S/ cannot be written\n",
       }) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  EXPECT_EQ(result_.exit_status, 1);
}

TEST_F(CheckProgramTest, RelativeTerminalFolder) {
  // The empty device list in $S/ZULPRINT.INI is not read: the terminal folder moves to term/,
  // whose ZULPRINT.INI sets lpt1.
  WriteSession("");
  dir_.Write("Sessio.ini", "[Terminal]\r\nDir=term\r\n");
  dir_.Write("term/ZULPRINT.INI", "[Dispositius]\r\nlpt1=listing.prn\r\n");
  // Dir=term is relative and resolved from the working folder, dir_. The report keeps the paths
  // relative.
  const std::string text = Check({"ZULTERM="});
  for (const std::string line : {
           "terminal folder: term/ (Dir in [Terminal] of $S/Sessio.ini)\n"
           "terminal folder: relative: taken from the current folder $S/\n",
           "ZULPRINT.INI: term/ZULPRINT.INI\n",
           "lpt1: term/listing.prn: reachable",
           "result: ready",
       }) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  EXPECT_EQ(result_.exit_status, 0);
}

// Written as many administrators first write it: one entry per line, and a length of one digit
// followed by its escape.
TEST_F(CheckProgramTest, MalformedPrinterProfile) {
  WriteSession("lpt1=listing.prn\r\n");
  // Byte trace: entry 1 reads 02 ESC P. Entry 2's length sits at bytes 4–5 as LF 0, and entry 3's
  // at 6–7 as 0 LF; both are read as 0. Entry 4's length, 1 ESC at 8–9, is read as 1, so its
  // content is the E at byte 10. Entry 5's length starts at byte 11, the last byte, and the file
  // ends there.
  dir_.Write("Printer.cfg",
             "02\x1bP\n"
             "00\n"
             "1\x1b"
             "E\n");
  const std::string text = Check();
  const std::string expected =
      "printer profile: one printer, without blocks\n"
      "Pitch10: ESC P (27 80)\n"
      "Pitch12: empty\n"
      "Pitch17: empty\n"
      "DoubleWidthOn: E (69)\n"
      "DoubleWidthOff: empty\n"
      "UnderlineOn: empty\n"
      "UnderlineOff: empty\n"
      "BoldOn: empty\n"
      "BoldOff: empty\n"
      "ItalicOn: empty\n"
      "ItalicOff: empty\n"
      "PageStart: empty\n"
      "profile defect: byte 4: the length of entry 2 (Pitch12), LF 0 (10 48), is not two decimal "
      "characters; a line end stands where a number belongs (entries follow each other with "
      "nothing between them); read as 0\n"
      "profile defect: byte 6: the length of entry 3 (Pitch17), 0 LF (48 10), is not two decimal "
      "characters; a line end stands where a number belongs (entries follow each other with "
      "nothing between them); read as 0\n"
      "profile defect: byte 8: the length of entry 4 (DoubleWidthOn), 1 ESC (49 27), is not two "
      "decimal characters; read as 1\n"
      "profile defect: byte 11: the file ends inside the length of entry 5 (DoubleWidthOff)\n";
  EXPECT_NE(text.find(expected), std::string::npos) << text;
  // A run still finds its command file and printer.
  EXPECT_EQ(result_.exit_status, 0);
}

// Queues of a print scheduler of the test's own: asked how they stand, never sent a job.
TEST_F(CheckProgramTest, QueuesOfAPrintScheduler) {
  PrintScheduler scheduler;
  // Without a working scheduler, the test is skipped with the reason the scheduler gives.
  if (!scheduler.trouble().empty()) GTEST_SKIP() << scheduler.trouble();
  ASSERT_TRUE(scheduler.AddQueue("zulq", PrintScheduler::kPassThrough)) << scheduler.Log();
  ASSERT_TRUE(scheduler.AddQueue("closed", PrintScheduler::kPassThrough)) << scheduler.Log();
  // The scheduler's cupsreject tool makes "closed" refuse jobs with a reason, which case 4 expects
  // in its report line.
  ASSERT_EQ(scheduler.Tool("/usr/sbin/cupsreject", {"-r", "Toner on order", "closed"}), 0);
  const std::string server = scheduler.server();
  // lpt1 and lpt2 name the same queue in two notations, lpt3 names a queue that does not exist,
  // and lpt4 names the rejecting one.
  WriteSession("lpt1=cups:zulq@" + server + "\r\nlpt2=ipp://" + server +
               "/printers/zulq\r\nlpt3=cups:nosuch@" + server + "\r\nlpt4=cups:closed@" + server +
               "\r\n");
  struct Case {
    std::string output;
    std::string line;
    int status;
  };
  const Case kCases[] = {
      {"1", "lpt1: cups:zulq@" + server + ": reachable (takes application/vnd.cups-raw, idle)", 0},
      {"2",
       "lpt2: ipp://" + server + "/printers/zulq: reachable (takes application/vnd.cups-raw, idle)",
       0},
      {"3",
       "lpt3: cups:nosuch@" + server +
           ": not reachable, fault 68 (The printer or class does not exist.)",
       1},
      {"4",
       "lpt4: cups:closed@" + server +
           ": not reachable, fault 25 (rejects jobs: idle: Toner on order)",
       1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.output);
    // Again, only Sortida changes between cases.
    dir_.Write("VaroTerm.ini", "[Sistema]\r\nSortida=" + c.output + "\r\n");
    const std::string text = Check();
    EXPECT_NE(text.find("\n" + c.line + "\n"), std::string::npos) << text;
    EXPECT_EQ(result_.exit_status, c.status);
  }
  // The check only asks about the queues: no job creation or print request reaches the scheduler.
  EXPECT_EQ(scheduler.Requests("Create-Job"), 0);
  EXPECT_EQ(scheduler.Requests("Print-Job"), 0);
  // With the scheduler stopped, the same queue is reported as refusing the connection, as a closed
  // socket is.
  scheduler.Stop();
  dir_.Write("VaroTerm.ini", "[Sistema]\r\nSortida=1\r\n");
  const std::string text = Check();
  EXPECT_NE(
      text.find("\nlpt1: cups:zulq@" + server + ": not reachable, fault 24 (Connection refused)\n"),
      std::string::npos)
      << text;
  EXPECT_EQ(result_.exit_status, 1);
}

}  // namespace
}  // namespace zul::testing
