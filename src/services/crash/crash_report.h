#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "utils/clock.h"
#include "utils/json.h"
#include "utils/result.h"

namespace tavrelo::crash {

inline constexpr std::size_t kReportMessageBytes = 8'192;
inline constexpr std::size_t kReportBacktraceBytes = 16'384;
inline constexpr std::size_t kReportLocationChars = 256;

// What is sent about the newest crash: no path beyond the file name, secrets redacted as the log
// redacts them, and the running system rather than the one the program was first written for.
struct CrashReportPayload {
  std::string device_id;
  std::string app_version;
  std::string os_info;
  std::string arch;
  std::string timestamp;  // when the report was built, UTC, RFC 3339
  std::string message;
  std::string location;
  std::string backtrace;

  Json to_json() const;  // keys in the order above
};

// The report of the newest entry of "crash.log" in `data_folder`. A log cut in the middle of a
// character still reads (the broken bytes become U+FFFD). Errors: "no crash log",
// "crash log empty", "read crash.log: {system text}".
Result<CrashReportPayload> build_crash_report(const std::filesystem::path& data_folder,
                                              const std::string& device_id, Clock::WallTime now);

// `text` cut to at most `limit` bytes at a character boundary with `marker` appended, when it is
// longer than `limit`.
std::string cut_with_marker(std::string_view text, std::size_t limit, std::string_view marker);

}  // namespace tavrelo::crash
