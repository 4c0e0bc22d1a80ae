#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "utils/clock.h"
#include "utils/result.h"
#include "utils/threads/runtime.h"

namespace tavrelo::crash {

inline constexpr std::string_view kCrashReportTarget = "CRASH_REPORT";
inline constexpr std::string_view kCrashReportPath = "/api/updater/crash-report";
inline constexpr std::chrono::seconds kStaleAfter{604'800};
inline constexpr std::chrono::seconds kStartupUploadDelay{2};

// Where a report goes and what it is made from.
struct UploadTarget {
  std::filesystem::path data_folder;
  std::string endpoint;  // the maker's host + kCrashReportPath
  std::chrono::milliseconds timeout{10'000};
};

// A finished attempt that was not a failure.
struct UploadOutcome {
  bool uploaded = false;
  std::string detail;  // the uploaded text's hash, or the skip line that was logged
};

// POSTs `json_body` as application/json; the status, or the transport's error text.
Result<long> post_crash_report(const std::string& url, const std::string& json_body,
                               std::chrono::milliseconds timeout);

// Sends the newest crash once, with consent, when it is fresh and not sent before; then records
// its hash and empties the log. Skips are logged at INFO (target "CRASH_REPORT"); a failure is
// its error text and leaves both files as they were.
Result<UploadOutcome> try_upload(const UploadTarget& target, const Clock& clock);

// Two seconds after the call (on the runtime's clock), one attempt; a failure is logged at WARN.
runtime::AbortHandle upload_pending_crash_at_startup(runtime::Runtime& runtime, UploadTarget target);

}  // namespace tavrelo::crash
