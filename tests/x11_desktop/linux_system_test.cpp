#include "platform/x11/linux_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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
  EXPECT_EQ(self->exe_name, "test_x11_desktop");
  EXPECT_EQ(self->exe_path, std::filesystem::read_symlink("/proc/self/exe").string());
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
