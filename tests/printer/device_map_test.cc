#include "printer/device_map.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes/memory_file_system.h"

namespace zul {
namespace {

using Kind = DeviceTarget::Kind;

TEST(MapDevice, FollowsTheDeviceSection) {
  struct Case {
    std::string terminal_dir;
    std::string profile;  // contents of ZULPRINT.INI; empty: no file
    std::string name;
    Kind kind;
    std::string path;
    std::string host;
    std::string port;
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
      {"/term/", kTable, "lpt1:", Kind::kPath, "/dev/usb/lp0", "", ""},
      {"/term/", kTable, "LPT1:", Kind::kPath, "/dev/usb/lp0", "", ""},
      {"/term/", kTable, "lpt2:", Kind::kCommand, "lp -d office -o raw", "", ""},
      {"/term/", kTable, "lpt3:", Kind::kSocket, "", "printer.example", "9100"},
      {"/term/", kTable, "lpt4", Kind::kPath, "/term/listings/out.prn", "", ""},
      {"", kTable, "lpt4", Kind::kPath, "listings/out.prn", "", ""},
      {"/term/", kTable, "lpt5", Kind::kSocket, "", "::1", "9101"},
      {"/term/", kTable, "lpt6", Kind::kCommand, "\"/opt/my tools/send\" -q", "", ""},
      {"/term/", kTable, "lpt7", Kind::kSocket, "", "10.1.2.3", "9100"},
      {"/term/", kTable, "lpt8", Kind::kSocket, "", "host", "9100"},
      // An empty value, a missing key, a missing file: the kernel's parallel ports.
      {"/term/", kTable, "lpt9", Kind::kPath, "/dev/lp8", "", ""},
      {"/term/", "[Dispositius]\nlpt1=/dev/usb/lp0\n", "lpt2:", Kind::kPath, "/dev/lp1", "", ""},
      {"/term/", "", "lpt3:", Kind::kPath, "/dev/lp2", "", ""},
      {"/term/", "", "lpt1:", Kind::kPath, "/dev/lp0", "", ""},
      {"/term/", "", "prn", Kind::kPath, "/dev/lp0", "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.terminal_dir + c.name);
    MemoryFileSystem files;
    if (!c.profile.empty()) files.AddFile(c.terminal_dir + "ZULPRINT.INI", c.profile);
    DeviceTarget target = MapDevice(files, c.terminal_dir, c.name);
    EXPECT_EQ(target.kind, c.kind);
    EXPECT_EQ(target.path, c.path);
    EXPECT_EQ(target.host, c.host);
    EXPECT_EQ(target.port, c.port);
    EXPECT_EQ(target.timeout_seconds, 30);
  }
}

TEST(MapDevice, FindsTheProfileAndAFileIgnoringCase) {
  MemoryFileSystem files;
  files.AddFile("/term/zulprint.ini", "[dispositius]\nlpt1=Out.PRN\n");
  files.AddFile("/term/OUT.prn", "old listing");
  DeviceTarget target = MapDevice(files, "/term/", "lpt1:");
  EXPECT_EQ(target.kind, Kind::kPath);
  EXPECT_EQ(target.path, "/term/OUT.prn");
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
    EXPECT_EQ(MapDevice(files, "/t/", "lpt3:").timeout_seconds, c.seconds);
    EXPECT_EQ(MapDevice(files, "/t/", "lpt1:").timeout_seconds, c.seconds);
  }
}

TEST(MapDevice, ReadsRenderedTargetsAndTheirPaper) {
  struct Case {
    std::string section;
    Kind kind;
    std::string path;
    Paper paper;
  };
  const Case kCases[] = {
      {"lpt1=pdf:out/listing.pdf\n", Kind::kPdf, "/term/out/listing.pdf", Paper::kA4},
      {"lpt1=PNG: /tmp/list.png\nPaper=letter\n", Kind::kPng, "/tmp/list.png", Paper::kLetter},
      {"lpt1=pdf:l.pdf\nPaper=Legal\n", Kind::kPdf, "/term/l.pdf", Paper::kA4},
      {"lpt1=pdfs/l.prn\n", Kind::kPath, "/term/pdfs/l.prn", Paper::kA4},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.section);
    MemoryFileSystem files;
    files.AddFile("/term/ZULPRINT.INI", "[Dispositius]\n" + c.section);
    DeviceTarget target = MapDevice(files, "/term/", "lpt1:");
    EXPECT_EQ(target.kind, c.kind);
    EXPECT_EQ(target.path, c.path);
    EXPECT_EQ(target.paper, c.paper);
  }
}

}  // namespace
}  // namespace zul
