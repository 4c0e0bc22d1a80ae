#include "services/diagnostics/diagnostic_bundle.h"

#include <exception>

#include "utils/rfc3339.h"

namespace tavrelo::diagnostics {

namespace {

// nlohmann's default object keeps its keys sorted.
using SortedJson = nlohmann::json;

SortedJson sorted(const Json& value) {
  if (value.is_object()) {
    SortedJson object = SortedJson::object();
    for (const auto& [key, member] : value.items()) object[key] = sorted(member);
    return object;
  }
  if (value.is_array()) {
    SortedJson array = SortedJson::array();
    for (const auto& element : value) array.push_back(sorted(element));
    return array;
  }
  return SortedJson(value);
}

}  // namespace

Result<std::string> bundle_text(const DiagnosticBundle& bundle) {
  try {
    SortedJson document = SortedJson::object();
    document["active_logs"] = sorted(log::to_json(bundle.active_logs));
    document["crash_logs"] = sorted(log::to_json(bundle.crash_logs));
    document["diagnostic_info"] = sorted(to_json(bundle.info));
    document["recent_logs_count"] = bundle.active_logs.size();
    document["timestamp"] = format_local_rfc3339(bundle.taken_at);
    return document.dump(2, ' ', false, SortedJson::error_handler_t::replace);
  } catch (const std::exception& failure) {
    return Error(std::string("Failed to generate diagnostic JSON: ") + failure.what());
  }
}

DiagnosticBundle gather_diagnostic_bundle(const DiagnosticSources& sources) {
  DiagnosticBundle bundle;
  bundle.info = collect_diagnostic_info(sources);
  if (sources.log_dir) {
    log::LogQuery active;
    active.limit = kBundleActiveLogLimit;
    bundle.active_logs = log::read_system_logs(*sources.log_dir, active);
    log::LogQuery crash;
    crash.file_name = std::string(log::kCrashLogName);
    crash.limit = kBundleCrashLogLimit;
    bundle.crash_logs = log::read_system_logs(*sources.log_dir, crash);
  }
  bundle.taken_at = process_clock().now();
  return bundle;
}

}  // namespace tavrelo::diagnostics
