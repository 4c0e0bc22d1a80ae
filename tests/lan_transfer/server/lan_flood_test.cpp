// A connection flood against a server whose process has few descriptors. The server runs in a
// child process (this test program again, running only LanFloodChild) with a lowered descriptor
// limit, so that running out of descriptors touches nothing else; the flood comes from here, from
// other loopback addresses than the peer that must still be served.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "lan_transfer/handlers/http_reply.h"
#include "lan_transfer/server/lan_server.h"
#include "lan_transfer/support/raw_connection.h"
#include "support/process_end.h"
#include "utils/unique_fd.h"

extern char** environ;

namespace tavrelo::lan_transfer {
namespace {

using testing::RawConnection;

constexpr const char* kChildVariable = "TAVRELO_LAN_FLOOD_CHILD";
constexpr rlim_t kChildDescriptors = 64;
// The child's reports go here; its standard output is the test program's own.
constexpr int kReportDescriptor = 3;

// Without storage LAN sync counts as off: every admitted connection gets the 503, unread.
const std::string kDisabled = http_reply(503, "LAN sync disabled");

// The child: "exhaust" takes every descriptor left once the server is bound. Its standard input
// carries commands: "r" gives them back, "s" (or the end of input) stops the server. It reports
// its port and each command done on descriptor 3.
TEST(LanFloodChild, ServesUntilTold) {
  const char* mode = std::getenv(kChildVariable);
  if (!mode) GTEST_SKIP() << "runs only as the child of the flood tests";
  rlimit limit{kChildDescriptors, kChildDescriptors};
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0) std::_Exit(3);
  LanServerSettings settings;
  settings.bind_address = "127.0.0.1:0";
  auto server = LanServer::bind(settings);
  if (!server.ok()) std::_Exit(4);
  std::mutex taken_mutex;
  std::vector<UniqueFd> taken;
  // Running before the descriptors run out: a sanitizer's runtime needs one of its own (a pipe)
  // to check a new thread's state, and would take a thread started without any for a fault.
  std::promise<void> running;
  std::thread commands([&] {
    running.set_value();
    char command = 0;
    while (::read(STDIN_FILENO, &command, 1) == 1 && command != 's') {
      if (command == 'r') {
        std::lock_guard lock(taken_mutex);
        taken.clear();
      }
      dprintf(kReportDescriptor, "done %c\n", command);
    }
    (*server)->stop();
  });
  running.get_future().wait();
  if (std::string(mode) == "exhaust") {
    std::lock_guard lock(taken_mutex);
    while (true) {
      UniqueFd fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
      if (!fd.valid()) break;
      taken.push_back(std::move(fd));
    }
  }
  dprintf(kReportDescriptor, "port %u\n", static_cast<unsigned>((*server)->port()));
  (*server)->serve();
  commands.join();
  std::_Exit(0);
}

// A pipe end moved above the descriptors the child's are put on, so that no dup2 is a no-op.
void move_up(int& fd) {
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
  ::close(fd);
  fd = moved;
}

class FloodedChild {
 public:
  explicit FloodedChild(const char* mode) {
    int to_child[2], from_child[2];
    EXPECT_EQ(::pipe2(to_child, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(from_child, O_CLOEXEC), 0);
    for (int* end : {&to_child[0], &to_child[1], &from_child[0], &from_child[1]}) move_up(*end);
    input_ = UniqueFd(to_child[1]);
    output_ = UniqueFd(from_child[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], kReportDescriptor);
    // Without the runner's own settings (a report file of this run, say).
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
      if (!std::string_view(*entry).starts_with("GTEST_")) environment.emplace_back(*entry);
    environment.push_back(std::string(kChildVariable) + "=" + mode);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe", filter = "--gtest_filter=LanFloodChild.*";
    char* argv[] = {program.data(), filter.data(), nullptr};
    EXPECT_EQ(posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(to_child[0]);
    ::close(from_child[1]);
    unsigned port = 0;
    const std::string first = line();
    EXPECT_EQ(std::sscanf(first.c_str(), "port %u", &port), 1) << first;
    port_ = static_cast<std::uint16_t>(port);
  }
  ~FloodedChild() { tavrelo::testing::end_process(pid_, std::chrono::milliseconds(100)); }

  std::uint16_t port() const { return port_; }

  void command(char letter) {
    ASSERT_EQ(::write(input_.get(), &letter, 1), 1);
    EXPECT_EQ(line(), std::string("done ") + letter);
  }

  // Asks the server to stop; true once the child has ended on its own.
  bool stops() {
    const char stop = 's';
    (void)!::write(input_.get(), &stop, 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

 private:
  std::string line() {
    std::string text;
    char c = 0;
    while (::read(output_.get(), &c, 1) == 1 && c != '\n') text += c;
    return text;
  }

  pid_t pid_ = 0;
  std::uint16_t port_ = 0;
  UniqueFd input_;
  UniqueFd output_;
};

TEST(LanFloodTest, OneAddressFloodingPastTheDescriptorLimitLeavesOthersServedAndStopWorking) {
  FloodedChild child("serve");
  // Twice the child's descriptors from one address, never more than the listen backlog holds.
  std::vector<std::unique_ptr<RawConnection>> flood;
  for (rlim_t i = 0; i < 2 * kChildDescriptors; ++i)
    flood.push_back(std::make_unique<RawConnection>(child.port(), "127.0.0.2"));
  RawConnection peer(child.port(), "127.0.0.1");
  EXPECT_EQ(peer.read_to_end(), kDisabled);
  // Several addresses, each under its own share, fill the server; once they are gone it serves.
  for (int address = 3; address < 13; ++address) {
    const std::string source = "127.0.0." + std::to_string(address);
    for (int i = 0; i < 4; ++i)
      flood.push_back(std::make_unique<RawConnection>(child.port(), source.c_str()));
  }
  flood.clear();
  RawConnection later(child.port(), "127.0.0.1");
  EXPECT_EQ(later.read_to_end(), kDisabled);
  EXPECT_TRUE(child.stops());
}

TEST(LanFloodTest, WithNoDescriptorLeftAConnectionIsShedAndServingResumesOnceThereAre) {
  FloodedChild child("exhaust");
  RawConnection shed(child.port());
  EXPECT_EQ(shed.read_to_end(), "");  // closed unanswered: the server could not hold it
  child.command('r');
  RawConnection served(child.port());
  EXPECT_EQ(served.read_to_end(), kDisabled);
  EXPECT_TRUE(child.stops());
}

}  // namespace
}  // namespace tavrelo::lan_transfer
