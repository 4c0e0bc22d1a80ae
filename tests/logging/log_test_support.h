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

#include "utils/clock.h"

namespace tavrelo::log::testing {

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
inline void write_marked_file(const std::filesystem::path& path, const std::string& marker, std::uintmax_t size) {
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

// Sets TZ for the scope of a test and restores the previous value.
class TimeZoneScope {
 public:
  explicit TimeZoneScope(const char* zone) {
    if (const char* current = std::getenv("TZ")) previous_ = current;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZoneScope() {
    if (previous_) {
      ::setenv("TZ", previous_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  TimeZoneScope(const TimeZoneScope&) = delete;
  TimeZoneScope& operator=(const TimeZoneScope&) = delete;

 private:
  std::optional<std::string> previous_;
};

// 2026-01-01 00:00:00 UTC.
inline constexpr Clock::WallTime kNewYear2026Utc{std::chrono::seconds{1'767'225'600}};

}  // namespace tavrelo::log::testing
