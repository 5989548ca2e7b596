#include "printer/device_map.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes/memory_file_system.h"
#include "printer/command_port_posix.h"
#include "printer/path_port_posix.h"
#include "printer/socket_port_posix.h"
#include "render/page_targets.h"
#include "run/printer_targets.h"

namespace zul {
namespace {

PrinterTarget Map(FileSystem& files, const std::string& terminal_dir, const std::string& name) {
  return MapDevice(files, terminal_dir, name, PrinterTargetKinds());
}

TEST(MapDevice, FollowsTheDeviceSection) {
  struct Case {
    std::string terminal_dir;
    std::string profile;  // contents of ZULPRINT.INI; empty: no file
    std::string name;
    const TargetKind* kind;
    std::string described;  // as the logs tell it
  };
  const std::string kTable =
      "[Impressio]\nlpt1=/dev/wrong\n"
      "[Dispositius]\n"
      "lpt1=/dev/usb/lp0\n"
      "LPT2=|lp -d office -o raw\n"
      "lpt3=socket://printer.example:9100\n"
      "lpt4=listings/out.prn\n"
      "lpt5 = \"socket://[::1]:9101\"\n"
      "lpt6=  | \"/opt/my tools/send\" -q  \n"
      "lpt7=SOCKET://10.1.2.3\n"
      "lpt8=socket://host:9100/\n"
      "lpt9=\n";
  const Case kCases[] = {
      {"/term/", kTable, "lpt1:", &kPathTarget, "/dev/usb/lp0"},
      {"/term/", kTable, "LPT1:", &kPathTarget, "/dev/usb/lp0"},
      {"/term/", kTable, "lpt2:", &kCommandTarget, "|lp -d office -o raw"},
      {"/term/", kTable, "lpt3:", &kSocketTarget, "socket://printer.example:9100"},
      {"/term/", kTable, "lpt4", &kPathTarget, "/term/listings/out.prn"},
      {"", kTable, "lpt4", &kPathTarget, "listings/out.prn"},
      {"/term/", kTable, "lpt5", &kSocketTarget, "socket://[::1]:9101"},
      {"/term/", kTable, "lpt6", &kCommandTarget, "|\"/opt/my tools/send\" -q"},
      {"/term/", kTable, "lpt7", &kSocketTarget, "socket://10.1.2.3:9100"},
      {"/term/", kTable, "lpt8", &kSocketTarget, "socket://host:9100"},
      // An empty value, a missing key, a missing file: the kernel's parallel ports.
      {"/term/", kTable, "lpt9", &kPathTarget, "/dev/lp8"},
      {"/term/", "[Dispositius]\nlpt1=/dev/usb/lp0\n", "lpt2:", &kPathTarget, "/dev/lp1"},
      {"/term/", "", "lpt3:", &kPathTarget, "/dev/lp2"},
      {"/term/", "", "lpt1:", &kPathTarget, "/dev/lp0"},
      {"/term/", "", "prn", &kPathTarget, "/dev/lp0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.terminal_dir + c.name);
    MemoryFileSystem files;
    if (!c.profile.empty()) files.AddFile(c.terminal_dir + "ZULPRINT.INI", c.profile);
    PrinterTarget target = Map(files, c.terminal_dir, c.name);
    EXPECT_EQ(target.kind, c.kind);
    EXPECT_EQ(DescribeTarget(target), c.described);
    EXPECT_EQ(target.timeout_seconds, 30);
  }
}

TEST(MapDevice, FindsTheProfileAndAFileIgnoringCase) {
  MemoryFileSystem files;
  files.AddFile("/term/zulprint.ini", "[dispositius]\nlpt1=Out.PRN\n");
  files.AddFile("/term/OUT.prn", "old listing");
  PrinterTarget target = Map(files, "/term/", "lpt1:");
  EXPECT_EQ(target.kind, &kPathTarget);
  EXPECT_EQ(target.address, "/term/OUT.prn");
}

TEST(MapDevice, ReadsTheWait) {
  struct Case {
    std::string espera;
    int seconds;
  };
  const Case kCases[] = {
      {"Espera=5\n", 5},  {"Espera=2.5\n", 2},   {"Espera=3.5\n", 4},
      {"Espera=0\n", 30}, {"Espera=-4\n", 30},   {"Espera=abc\n", 30},
      {"", 30},           {"espera= 12 \n", 12}, {"Espera=1E9\n", 1000000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.espera);
    MemoryFileSystem files;
    files.AddFile("/t/ZULPRINT.INI", "[Dispositius]\n" + c.espera + "lpt3=socket://h:1\n");
    EXPECT_EQ(Map(files, "/t/", "lpt3:").timeout_seconds, c.seconds);
    EXPECT_EQ(Map(files, "/t/", "lpt1:").timeout_seconds, c.seconds);
  }
}

TEST(MapDevice, ReadsRenderedTargetsAndTheirPaper) {
  struct Case {
    std::string section;
    const TargetKind* kind;
    std::string path;
    Paper paper;
  };
  const Case kCases[] = {
      {"lpt1=pdf:out/listing.pdf\n", &kPdfTarget, "/term/out/listing.pdf", Paper::kA4},
      {"lpt1=PNG: /tmp/list.png\nPaper=letter\n", &kPngTarget, "/tmp/list.png", Paper::kLetter},
      {"lpt1=pdf:l.pdf\nPaper=Legal\n", &kPdfTarget, "/term/l.pdf", Paper::kA4},
      {"lpt1=pdfs/l.prn\n", &kPathTarget, "/term/pdfs/l.prn", Paper::kA4},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.section);
    MemoryFileSystem files;
    files.AddFile("/term/ZULPRINT.INI", "[Dispositius]\n" + c.section);
    PrinterTarget target = Map(files, "/term/", "lpt1:");
    EXPECT_EQ(target.kind, c.kind);
    EXPECT_EQ(target.address, c.path);
    EXPECT_EQ(target.paper, c.paper);
  }
}

}  // namespace
}  // namespace zul
