/*
 * Starts a private cupsd for tests. The constructor checks that the tools exist, lays out folders
 * and two configuration files in a temporary folder, picks a free loopback port, and waits until
 * the scheduler accepts connections there. AddQueue writes one shell backend per queue and
 * registers it with lpadmin, and Tool runs the administration programs against this server only.
 * Output, Flag and SetFlag share files under out/ and flags/ with the backends, and Requests
 * counts entries in the access log. Stop, which the destructor also runs, ends the daemon; any
 * failure on the way is kept in trouble_.
 */
#include "support/print_scheduler.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "support/loopback_socket.h"
#include "support/run_program.h"

namespace zul::testing {
namespace {

constexpr char kScheduler[] = "/usr/sbin/cupsd";
constexpr char kPackagedBin[] = "/usr/lib/cups";

// A free port on 127.0.0.1, as the system hands one out.
int FreePort() {
  // Binding with port 0 lets the system pick a port, which comes back through `port`; the socket
  // is closed at once so that cupsd can bind the same port.
  uint16_t port = 0;
  const int fd = BindLoopback({.backlog = 0}, &port);
  if (fd >= 0) ::close(fd);
  return port;
}

// A TCP connect to the loopback port succeeds only once something listens there, which is how the
// constructor learns that cupsd is up; the probe socket is closed straight away.
bool Accepts(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

}  // namespace

// $data is the job file or standard input, as set in the script head that AddQueue writes; >>
// keeps earlier jobs in the output, so jobs pile up in order.
const char PrintScheduler::kPassThrough[] = "cat \"$data\" >> \"$out\"\n";

PrintScheduler::PrintScheduler() {
  for (const char* tool : {kScheduler, "/usr/bin/lp", "/usr/sbin/lpadmin", "/usr/sbin/cupsreject",
                           "/usr/sbin/cupsdisable"}) {
    // The first missing tool stops setup with trouble_ set and cupsd_ still empty, so a later Stop
    // does nothing.
    if (::access(tool, X_OK) != 0) {
      trouble_ = std::string(tool) + " is not installed (./scripts/install-deps)";
      return;
    }
  }
  // Backends run as the scheduler's user, which must reach the output folder.
  ::chmod(root_.path().c_str(), 0755);
  const std::string d = root_.path();
  for (const char* folder : {"spool", "tmp", "cache", "state", "bin/backend", "out", "flags"}) {
    std::filesystem::create_directories(d + folder);
  }
  // These three are world-writable because backends running as the scheduler's user write output
  // and flags there, and tmp is cupsd's TempDir.
  for (const char* open : {"out", "tmp", "flags"}) ::chmod((d + open).c_str(), 0777);
  // The packaged helpers are used read-only; the backends are the test's own.
  std::filesystem::create_directory_symlink(std::string(kPackagedBin) + "/daemon",
                                            d + "bin/daemon");
  std::filesystem::create_directory_symlink(std::string(kPackagedBin) + "/notifier",
                                            d + "bin/notifier");
  // The port has to be known before cupsd.conf is written, because its Listen line names it.
  port_ = FreePort();
  // Every path points into the temporary folder, so nothing of the machine's own spool, cache or
  // logs is touched; only DataDir is the system's.
  root_.Write("cups-files.conf", "ServerRoot " + d + "\nServerBin " + d + "bin\n" +
                                     "DataDir /usr/share/cups\nRequestRoot " + d + "spool\n" +
                                     "TempDir " + d + "tmp\nCacheDir " + d + "cache\n" +
                                     "StateDir " + d + "state\nErrorLog " + d + "error_log\n" +
                                     "AccessLog " + d + "access_log\nPageLog " + d +
                                     "page_log\nFileDevice No\nSystemGroup root\n");
  // Jobs stay listed after they end, so that tests can read how they ended; every request is
  // logged, in one log that is never rotated, so that tests can count them. Queues under the policy
  // "password" take jobs only from users who give one.
  root_.Write("cupsd.conf",
              "Listen 127.0.0.1:" + std::to_string(port_) +
                  "\nBrowsing Off\nDefaultAuthType None\nWebInterface No\n"
                  "LogLevel info\nAccessLogLevel all\nMaxLogSize 0\nPreserveJobHistory Yes\n"
                  "JobRetryInterval 1\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n"
                  "</Location>\n<Policy default>\n  <Limit All>\n"
                  "    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n"
                  "<Policy password>\n  <Limit Create-Job Print-Job Send-Document>\n"
                  "    AuthType Basic\n    Require valid-user\n  </Limit>\n  <Limit All>\n"
                  "    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n");
  // -f keeps cupsd in the foreground as a child that LiveProgram can signal and wait for; -c and
  // -s name the two files written above.
  LiveProgram::Options options;
  options.program = kScheduler;
  options.arguments = {"-f", "-c", d + "cupsd.conf", "-s", d + "cups-files.conf"};
  options.environment = {"PATH=/usr/bin:/bin:/usr/sbin:/sbin"};
  options.stderr_path = d + "cupsd.out";
  options.ends_with_test = true;
  cupsd_ = std::make_unique<LiveProgram>(options);
  // The constructor waits up to 15 seconds for the port to accept; on failure, cupsd's stderr and
  // error log go into trouble_ and the process is stopped.
  if (!cupsd_->started() || !WaitFor([&] { return Accepts(port_); }, std::chrono::seconds(15))) {
    trouble_ = "the scheduler did not start: " + root_.Read("cupsd.out") + Log();
    Stop();
  }
}

PrintScheduler::~PrintScheduler() { Stop(); }

void PrintScheduler::Stop() {
  // Returns at once when cupsd never started or was already stopped, so the destructor can call
  // this after an explicit Stop.
  if (!cupsd_) return;
  cupsd_->Signal(SIGTERM);
  cupsd_->Wait(std::chrono::seconds(10));
  cupsd_.reset();
}

std::string PrintScheduler::server() const { return "127.0.0.1:" + std::to_string(port_); }

bool PrintScheduler::AddQueue(const std::string& queue, const std::string& backend) {
  const std::string d = root_.path();
  // The script's file name is its URI scheme, so each queue has its own backend: for example,
  // queue "a" uses scheme "zula" and device URI "zula:/a".
  const std::string scheme = "zul" + queue;
  // Called with no arguments, the script lists itself as a direct device and exits 0, which is how
  // cupsd discovers backends. Otherwise it sets out, flags and data before the test's own lines,
  // with ${6:-/dev/stdin} taking the sixth argument, the job file, when there is one.
  const std::string script = root_.Write("bin/backend/" + scheme,
                                         "#!/bin/sh\n"
                                         "[ $# -eq 0 ] && { echo 'direct " +
                                             scheme +
                                             " \"Unknown\" \"zulprint test\"'; exit 0; }\n"
                                             "out=" +
                                             d + "out/" + queue +
                                             ".prn\n"
                                             "flags=" +
                                             d +
                                             "flags\n"
                                             "data=${6:-/dev/stdin}\n" +
                                             backend);
  ::chmod(script.c_str(), 0755);
  // -E enables the queue and lets it accept jobs; only exit status 0 counts as success.
  return Tool("/usr/sbin/lpadmin", {"-p", queue, "-E", "-v", scheme + ":/" + queue}) == 0;
}

int PrintScheduler::Tool(const std::string& program, std::vector<std::string> arguments) const {
  ProgramRun run;
  run.program = program;
  // -h ties the tool to this scheduler and comes before the caller's arguments.
  run.arguments = {"-h", server()};
  run.arguments.insert(run.arguments.end(), arguments.begin(), arguments.end());
  run.environment = {"PATH=/usr/bin:/bin", "HOME=" + root_.path()};
  run.timeout_seconds = 20;
  ProgramResult result = RunProgram(run);
  // A tool that was killed, timed out or never started also gives -1.
  return result.exited ? result.exit_status : -1;
}

std::string PrintScheduler::Output(const std::string& queue) const {
  return root_.Read("out/" + queue + ".prn");
}

bool PrintScheduler::Flag(const std::string& name) const { return root_.Exists("flags/" + name); }

std::string PrintScheduler::FlagText(const std::string& name) const {
  return root_.Read("flags/" + name);
}

// 0666 lets a backend running as the scheduler's user rewrite the flag that the test created.
void PrintScheduler::SetFlag(const std::string& name) const {
  const std::string path = root_.Write("flags/" + name, "");
  ::chmod(path.c_str(), 0666);
}

int PrintScheduler::Requests(const std::string& operation) const {
  const std::string log = root_.Read("access_log");
  int count = 0;
  // Counts the operation name framed by spaces, resuming the search one character past each hit;
  // for example, two Get-Job-Attributes lines give 2.
  for (size_t at = log.find(" " + operation + " "); at != std::string::npos;
       at = log.find(" " + operation + " ", at + 1)) {
    ++count;
  }
  return count;
}

int PrintScheduler::Requests() const {
  const std::string log = root_.Read("access_log");
  int count = 0;
  // Each IPP request arrives as an HTTP POST, so each quoted request line starting with POST
  // counts once and GET requests are left out.
  for (size_t at = log.find("\"POST "); at != std::string::npos; at = log.find("\"POST ", at + 1)) {
    ++count;
  }
  return count;
}

std::string PrintScheduler::Log() const { return root_.Read("error_log"); }

}  // namespace zul::testing
