#include "printer/ipp_address.h"

#include <gtest/gtest.h>

#include <string>

namespace zul {
namespace {

using Problem = IppAddressProblem;

TEST(ParseIppAddress, ReadsQueuesAndUris) {
  struct Case {
    std::string text;
    std::string host;
    int port;
    std::string queue;
    std::string resource;
    bool encrypted;
  };
  const Case kCases[] = {
      {"cups:office", "", 0, "office", "", false},
      {"CUPS:office@print.example", "print.example", 0, "office", "", false},
      {"cups:Office_2@10.0.0.5:8631", "10.0.0.5", 8631, "Office_2", "", false},
      {"cups:office@[2001:db8::7]:631", "2001:db8::7", 631, "office", "", false},
      {"ipp://127.0.0.1:8000/printers/zulq", "127.0.0.1", 8000, "", "/printers/zulq", false},
      {"IPPS://printer.example/ipp/print", "printer.example", 0, "", "/ipp/print", true},
      {"ipp://[::1]:631/ipp/print", "::1", 631, "", "/ipp/print", false},
      {"ipp://host:65535/", "host", 65535, "", "/", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const ParsedIppAddress parsed = ParseIppAddress(c.text);
    ASSERT_EQ(parsed.problem, Problem::kNone);
    EXPECT_EQ(parsed.address.host, c.host);
    EXPECT_EQ(parsed.address.port, c.port);
    EXPECT_EQ(parsed.address.queue, c.queue);
    EXPECT_EQ(parsed.address.resource, c.resource);
    EXPECT_EQ(parsed.address.encrypted, c.encrypted);
    EXPECT_TRUE(IsIppAddress(c.text));
  }
}

TEST(ParseIppAddress, RefusesWhatIsNotAnAddress) {
  struct Case {
    std::string text;
    Problem problem;
  };
  const Case kCases[] = {
      {"cups:", Problem::kMalformed},
      {"cups:@host", Problem::kMalformed},
      {"cups:a/b", Problem::kMalformed},
      {"cups:office@", Problem::kMalformed},
      {"cups:my office", Problem::kMalformed},
      {std::string("cups:of\0fice", 12), Problem::kMalformed},
      {"cups:caf\x82", Problem::kMalformed},
      {"ipp://host", Problem::kMalformed},
      {"ipp:///printers/x", Problem::kMalformed},
      {"ipp://[::1/x", Problem::kMalformed},
      {"ipp://::1/x", Problem::kMalformed},
      {"cups:office@host:0", Problem::kBadPort},
      {"cups:office@host:65536", Problem::kBadPort},
      {"cups:office@host:99999999999", Problem::kBadPort},
      {"ipp://host:-1/x", Problem::kBadPort},
      {"ipp://host:/x", Problem::kBadPort},
      {"ipp://host:63a/x", Problem::kBadPort},
      {"ipp://user:secret@host/x", Problem::kPassword},
      {"cups:office@user@host", Problem::kPassword},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const ParsedIppAddress parsed = ParseIppAddress(c.text);
    EXPECT_EQ(parsed.problem, c.problem);
    EXPECT_FALSE(IppAddressProblemText(c.problem).empty());
  }
}

TEST(DescribeIppAddress, WritesTheAddressBack) {
  for (const std::string text :
       {"cups:office", "cups:office@print.example:8631", "cups:office@[2001:db8::7]",
        "ipp://127.0.0.1:8000/printers/zulq", "ipps://printer.example/ipp/print"}) {
    EXPECT_EQ(DescribeIppAddress(ParseIppAddress(text).address), text);
  }
  EXPECT_FALSE(IsIppAddress("socket://host:9100"));
  EXPECT_FALSE(IsIppAddress("/dev/usb/lp0"));
}

}  // namespace
}  // namespace zul
