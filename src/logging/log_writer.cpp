#include "logging/log_writer.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "logging/rotation.h"
#include "logging/stderr_output.h"

namespace tavrelo::log {

namespace {

std::string upper_cased(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string format_line(std::string_view timestamp, std::string_view level, std::string_view target,
                        std::string_view message) {
  std::string line;
  line.reserve(timestamp.size() + level.size() + target.size() + message.size() + 10);
  line.append("[").append(timestamp).append("] [").append(level).append("] [").append(target).append("] ");
  line.append(message).append("\n");
  return line;
}

}  // namespace

std::string format_log_timestamp(Clock::WallTime time) {
  using namespace std::chrono;
  const auto whole_seconds = floor<seconds>(time);
  const auto millis = duration_cast<milliseconds>(time - whole_seconds).count();
  const std::time_t seconds_since_epoch = system_clock::to_time_t(whole_seconds);
  std::tm local{};
  localtime_r(&seconds_since_epoch, &local);

  std::array<char, 64> buffer{};
  std::size_t length = std::strftime(buffer.data(), buffer.size(), "%Y-%m-%d %H:%M:%S", &local);
  std::snprintf(buffer.data() + length, buffer.size() - length, ".%03d", static_cast<int>(millis));
  return std::string(buffer.data());
}

void write_log_line(LogManager& logger, std::string_view level, std::string_view target,
                    std::string_view message) noexcept {
  write_log_line(logger, process_clock().now(), level, target, message);
}

void write_log_line(LogManager& logger, Clock::WallTime time, std::string_view level, std::string_view target,
                    std::string_view message) noexcept {
  try {
    // Formatting and redaction happen before the log lock is taken.
    const std::string line = format_line(format_log_timestamp(time), upper_cased(level), target,
                                         redact_log_message(logger.redactions(), message));
    auto outcome = logger.append_line(line);
    if (outcome.ok() && *outcome == LogManager::AppendOutcome::kNoFile) {
      rotate_log_files(logger);
      outcome = logger.append_line(line);
    }
    if (!outcome.ok()) {
      write_to_stderr(std::string(kWriteFailurePrefix) + outcome.error_text() + "\n");
    }
  } catch (...) {
    // Out of memory: the line is dropped; logging never fails its caller.
  }
}

}  // namespace tavrelo::log
