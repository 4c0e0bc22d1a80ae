#include "platform/x11/linux_system.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>

#include "support/temp_dir.h"

namespace tavrelo::platform::x11 {
namespace {

TEST(LinuxSystem, MemoryComesFromMeminfoInBytes) {
  testing::TempDir proc;
  std::ofstream(proc / "meminfo")
      << "MemTotal:       16000000 kB\nMemFree:  100 kB\nMemAvailable:    8000000 kB\n";
  const MemoryStatus status = LinuxSystem(proc.path()).memory_status();
  EXPECT_EQ(status.total_bytes, 16000000ull * 1024);
  EXPECT_EQ(status.available_bytes, 8000000ull * 1024);
}

TEST(LinuxSystem, ProcessesIncludeThisOneWithItsImage) {
  const auto list = LinuxSystem().processes();
  const auto self = std::find_if(list.begin(), list.end(), [](const ProcessInfo& info) {
    return info.pid == static_cast<ProcessId>(::getpid());
  });
  ASSERT_NE(self, list.end());
  const auto image = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(self->exe_name, image.filename().string());
  EXPECT_EQ(self->exe_path, image.string());
  EXPECT_EQ(self->parent_pid, static_cast<ProcessId>(::getppid()));
}

TEST(LinuxSystem, ParentIdsAreReadAfterTheCommandName) {
  testing::TempDir proc;
  struct Entry {
    std::string pid, stat;
    ProcessId expected_parent;
  };
  const Entry entries[] = {
      {"120", "120 (plain) S 1 120 120 0", 1},
      {"121", "121 (a) (b) R 77 121 121 0", 77},  // a command name holding ") ("
      {"122", "122 (cut", 0},
  };
  for (const Entry& entry : entries) {
    std::filesystem::create_directories(proc / entry.pid);
    std::filesystem::create_symlink("/usr/bin/env", proc / entry.pid / "exe");
    std::ofstream(proc / entry.pid / "stat") << entry.stat << "\n";
  }
  auto list = LinuxSystem(proc.path()).processes();
  std::sort(list.begin(), list.end(),
            [](const ProcessInfo& a, const ProcessInfo& b) { return a.pid < b.pid; });
  ASSERT_EQ(list.size(), 3u);
  for (std::size_t i = 0; i < list.size(); ++i)
    EXPECT_EQ(list[i].parent_pid, entries[i].expected_parent) << i;
}

TEST(LinuxSystem, TrimNeverTouchesThisProcessAndRefusesUnknownOnes) {
  LinuxSystem system;
  EXPECT_FALSE(system.trim_working_set(static_cast<ProcessId>(::getpid())));
  EXPECT_FALSE(system.trim_working_set(0));
  EXPECT_FALSE(system.trim_working_set(0x7ffffff0));
}

// The kernel pages out another process only for a caller with CAP_SYS_NICE.
bool may_page_out_others() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("CapEff:")) return (std::stoull(line.substr(7), nullptr, 16) >> 23) & 1;
  return false;
}

TEST(LinuxSystem, TrimOfAChildIsGrantedExactlyWhenTheKernelAllowsIt) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::pause();
    ::_exit(0);
  }
  const bool trimmed = LinuxSystem().trim_working_set(static_cast<ProcessId>(child));
  EXPECT_EQ(trimmed, may_page_out_others());
  EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), 0) << "the child runs on";
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

TEST(LinuxSystem, ExecutionStateIsKeptOnlyForContinuousRequests) {
  LinuxSystem system;
  const std::uint32_t awake = execution_state::kContinuous | execution_state::kSystemRequired;
  EXPECT_EQ(system.set_execution_state(awake), 0u);
  EXPECT_EQ(system.set_execution_state(execution_state::kDisplayRequired), awake);  // a one-off nudge
  EXPECT_EQ(system.set_execution_state(execution_state::kContinuous), awake);
  EXPECT_EQ(system.set_execution_state(execution_state::kContinuous), execution_state::kContinuous);
}

}  // namespace
}  // namespace tavrelo::platform::x11
