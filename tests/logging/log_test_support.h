#pragma once

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/scoped_time_zone.h"
#include "utils/clock.h"

namespace tavrelo::log::tests {

inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<std::string> read_lines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(read_text(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline void write_text(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A text of `size` bytes beginning with `marker`, so a file can be told apart after renames.
inline void write_marked_file(const std::filesystem::path& path, const std::string& marker,
                              std::uintmax_t size) {
  write_text(path, marker);
  std::filesystem::resize_file(path, size);
}

// Installs a manual process clock for the scope of a test and puts the previous one back.
class ManualClockScope {
 public:
  explicit ManualClockScope(Clock::WallTime start)
      : previous_(process_clock_handle()), clock_(std::make_shared<ManualClock>(start)) {
    set_process_clock(clock_);
  }
  ~ManualClockScope() { set_process_clock(previous_); }
  ManualClockScope(const ManualClockScope&) = delete;
  ManualClockScope& operator=(const ManualClockScope&) = delete;

  ManualClock& clock() { return *clock_; }

 private:
  std::shared_ptr<Clock> previous_;
  std::shared_ptr<ManualClock> clock_;
};

using TimeZoneScope = tavrelo::testing::ScopedTimeZone;

// 2026-01-01 00:00:00 UTC.
inline constexpr Clock::WallTime kNewYear2026Utc{std::chrono::seconds{1'767'225'600}};

}  // namespace tavrelo::log::tests
