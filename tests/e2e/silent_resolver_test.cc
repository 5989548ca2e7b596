// Printer names looked up through a name server that never answers: a private mount and network
// namespace where /etc/resolv.conf names a server on 127.0.0.1 that takes the questions and
// answers none. Needs the right to make namespaces (root); skipped otherwise.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace zul::testing {
namespace {

constexpr int kCannotIsolate = 77;

// Brings the namespace's loopback up and leaves a silent name server on it.
bool SilenceNameServer(const std::string& resolv_conf) {
  if (unshare(CLONE_NEWNS | CLONE_NEWNET) != 0) return false;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (mount(resolv_conf.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0) return false;
  const int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ifreq loopback = {};
  std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
  if (ioctl(control, SIOCGIFFLAGS, &loopback) != 0) return false;
  loopback.ifr_flags = static_cast<short>(loopback.ifr_flags | IFF_UP);
  if (ioctl(control, SIOCSIFFLAGS, &loopback) != 0) return false;
  close(control);
  // Kept open into the program: the questions arrive and wait here for ever.
  const int server = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(53);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

struct Outcome {
  bool isolated = false;
  bool ended = false;
  int status = -1;
  std::string log;  // standard output and error
};

// Runs zulprint with `arguments` on the session in `dir`, keys from /dev/null; gives up on it
// after a minute, far beyond what any Espera of these sessions allows.
Outcome RunBehindSilentServer(const TempDir& dir, const std::vector<std::string>& arguments) {
  dir.Write("resolv.conf", "nameserver 127.0.0.1\noptions timeout:30 attempts:5\n");
  const std::string log = dir.path() + "log.txt";
  const pid_t child = fork();
  if (child == 0) {
    if (!SilenceNameServer(dir.path() + "resolv.conf")) _exit(kCannotIsolate);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0 ||
        chdir(dir.path().c_str()) != 0) {
      _exit(126);
    }
    std::vector<std::string> words = {ZULPRINT_BIN};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "ZULTMP=" + dir.path(),
                                            "ZULTERM=" + dir.path(), "ZULROOT=" + dir.path(),
                                            "TERM=dumb"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  Outcome outcome;
  for (int tries = 0; tries < 6000; ++tries) {
    if (waitpid(child, &outcome.status, WNOHANG) == child) {
      outcome.ended = true;
      break;
    }
    poll(nullptr, 0, 10);
  }
  if (!outcome.ended) {
    kill(child, SIGKILL);
    waitpid(child, &outcome.status, 0);
  }
  outcome.isolated = !(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == kCannotIsolate);
  outcome.log = dir.Read("log.txt");
  return outcome;
}

void WriteSession(const TempDir& dir, const std::string& printer) {
  dir.Write("VaroTerm.ini", "[Sistema]\r\nSortida=1\r\n");
  dir.Write("ZULPRINT.INI", "[Dispositius]\r\nlpt1=" + printer + "\r\nEspera=1\r\n");
  dir.Write("zulprint.tmp", "1,Hola,1\r\n");
}

TEST(SilentNameServer, LookUpsEndWithinEspera) {
  struct Case {
    const char* printer;
    std::vector<std::string> arguments;
    std::string told;  // a line of the log that says how the look-up ended
  };
  const Case kCases[] = {
      {"socket://printer.silent.example:9100",
       {"--check"},
       "not reachable, fault 68 (the address does not resolve: Temporary failure in name "
       "resolution)"},
      {"ipp://printer.silent.example/ipp/print",
       {"--check"},
       "not reachable, fault 68 (Temporary failure in name resolution)"},
      {"socket://printer.silent.example:9100", {}, "(Temporary failure in name resolution)"},
      {"ipp://printer.silent.example/ipp/print", {}, "Temporary failure in name resolution"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.printer) + (c.arguments.empty() ? "" : " --check"));
    TempDir dir;
    WriteSession(dir, c.printer);
    const Outcome outcome = RunBehindSilentServer(dir, c.arguments);
    if (!outcome.isolated) GTEST_SKIP() << "no right to make namespaces here";
    ASSERT_TRUE(outcome.ended) << "still waiting for the name server\n" << outcome.log;
    EXPECT_NE(outcome.log.find(c.told), std::string::npos) << outcome.log;
  }
}

}  // namespace
}  // namespace zul::testing
