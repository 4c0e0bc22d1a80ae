#pragma once

#include <string>
#include <vector>

#include "logging/log_reader.h"
#include "services/diagnostics/diagnostic_info.h"
#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::diagnostics {

inline constexpr std::uint64_t kBundleActiveLogLimit = 1000;
inline constexpr std::uint64_t kBundleCrashLogLimit = 200;

struct DiagnosticBundle {
  SystemDiagnosticInfo info;
  std::vector<log::LogEntry> active_logs;
  std::vector<log::LogEntry> crash_logs;
  Clock::WallTime taken_at;
};

// The bundle as the page saves it: keys in ascending order at every level, indented by two
// spaces, `recent_logs_count` the number of active entries, `timestamp` local RFC 3339 with its
// offset. Fails "Failed to generate diagnostic JSON: <reason>".
Result<std::string> bundle_text(const DiagnosticBundle& bundle);

// The snapshot, the newest 1,000 lines of the log and 200 of crash.log, taken now.
DiagnosticBundle gather_diagnostic_bundle(const DiagnosticSources& sources);

}  // namespace tavrelo::diagnostics
