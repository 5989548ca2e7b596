#include "run/print_run.h"

#include <gtest/gtest.h>

#include "platform/files_memory.h"
#include "screen/screen_buffer.h"

namespace zul {
namespace {

class PrintRunTest : public ::testing::Test {
 protected:
  PrintRunTest() { env_.Set("ZULTMP", "/t"); }
  void SetPrintSettings(const std::string& entrada) {
    files_.AddFile("/t/Sessio.ini", "[Terminal]\r\nDir=/term\r\n");
    files_.AddFile("/term/ZULPRINT.INI", "[Entrada]\r\n" + entrada);
  }
  Session MakeSession() { return Session({env_, files_, processes_, clock_, console_, printers_}); }

  MemoryEnvironment env_;
  MemoryFileSystem files_;
  RecordingProcessRunner processes_;
  ManualClock clock_;
  ScreenBuffer console_;
  MemoryPrinterDevices printers_;
};

TEST_F(PrintRunTest, PrintSettingsAreRoundedHalfToEven) {
  struct Case {
    std::string entrada;
    int per_correu;
    int prt_tambe;
  };
  const Case kCases[] = {
      {"PerCorreu=2\r\n", 2, 0},       {"PerCorreu=0.5\r\n", 0, 0},
      {"PerCorreu=1.5\r\n", 2, 0},     {"PerCorreu=word\r\n", 0, 0},
      {"PrtTambe=1\r\n", 0, 1},        {"PerCorreu=99999\r\n", -32768, 0},
      {"", 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.entrada);
    SetPrintSettings(c.entrada);
    PrintSettings settings = LoadPrintSettings(files_, "/term/");
    EXPECT_EQ(settings.PerCorreu, c.per_correu);
    EXPECT_EQ(settings.PrtTambe, c.prt_tambe);
  }
}

TEST_F(PrintRunTest, MailSenderStartsOnlyWhenPerCorreuIsOn) {
  struct Case {
    std::string entrada;
    bool started;
  };
  const Case kCases[] = {
      {"PerCorreu=1\r\n", true},
      {"PerCorreu=0.5\r\n", false},
      {"PrtTambe=1\r\n", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.entrada);
    SetPrintSettings(c.entrada);
    env_.Set("ZULEXE", "/opt/zul/bin");
    RecordingProcessRunner fresh;
    processes_ = fresh;
    Session session = MakeSession();
    PrintRun(session);
    if (c.started) {
      ASSERT_EQ(processes_.started().size(), 1u);
      EXPECT_EQ(processes_.started()[0], "/opt/zul/binZULEML");
    } else {
      EXPECT_TRUE(processes_.started().empty());
    }
  }
}

TEST_F(PrintRunTest, MailSenderNameMatchesIgnoringCase) {
  SetPrintSettings("PerCorreu=1\r\n");
  env_.Set("ZULEXE", "/opt/");
  files_.AddFile("/opt/zuleml", "#!/bin/sh\n");
  Session session = MakeSession();
  PrintRun(session);
  ASSERT_EQ(processes_.started().size(), 1u);
  EXPECT_EQ(processes_.started()[0], "/opt/zuleml");
}

}  // namespace
}  // namespace zul
