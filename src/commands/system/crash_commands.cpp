#include "commands/system/crash_commands.h"

#include <filesystem>
#include <optional>
#include <string>

#include "database/recorded_data_folder.h"
#include "services/crash/crash_consent.h"
#include "services/crash/crash_files.h"
#include "services/crash/crash_paths.h"
#include "services/crash/crash_report.h"
#include "services/crash/crash_upload.h"
#include "utils/utf8.h"
#include "webui/maker_origin.h"

namespace tavrelo::commands {

namespace {

namespace fs = std::filesystem;

// The folder of the open main database: the data folder. Empty before the storage is ready, so
// every crash file reads as missing.
fs::path data_folder_or_empty() {
  return database::recorded_data_folder().value_or(fs::path());
}

bool means_nothing_pending(const std::string& error) {
  return error.find("no crash") != std::string::npos || error.find("empty") != std::string::npos;
}

Result<Json> get_crash_log_contents(const CommandCall&) {
  const fs::path folder = data_folder_or_empty();
  if (folder.empty()) return Error("no crash log");
  auto bytes = crash::read_file_bytes(crash::crash_log_path(folder));
  if (!bytes) return Error("no crash log");
  return Json(utf8::to_valid(*bytes));
}

Result<Json> get_pending_crash_report(const CommandCall&) {
  const std::string device_id = crash::get_or_create_device_id();
  const fs::path folder = data_folder_or_empty();
  if (folder.empty()) return Json(nullptr);
  auto report = crash::build_crash_report(folder, device_id, process_clock().now());
  if (report) return report->to_json();
  if (means_nothing_pending(report.error_text())) return Json(nullptr);
  return report.error();
}

Result<Json> upload_crash_report_now(const CommandCall&) {
  const fs::path folder = data_folder_or_empty();
  if (!crash::crash_reporting_opted_in() || folder.empty())
    return Error("Crash reporting is disabled (opt-in required)");
  const crash::UploadTarget target{folder, webui::maker_origin() + std::string(crash::kCrashReportPath)};
  TAVRELO_ASSIGN_OR_RETURN(const crash::UploadOutcome outcome, crash::try_upload(target, process_clock()));
  return outcome.uploaded ? Json(outcome.detail) : Json(nullptr);
}

Result<Json> set_crash_report_opt_in(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const bool enabled, call.args.required<bool>("enabled"));
  TAVRELO_TRY(crash::set_crash_reporting_opted_in(enabled));
  return Json(nullptr);
}

Result<Json> get_crash_report_opt_in(const CommandCall&) {
  return Json(crash::crash_reporting_opted_in());
}

}  // namespace

void register_crash_commands(CommandRegistry& registry) {
  registry.add("get_crash_log_contents", get_crash_log_contents);
  registry.add("get_pending_crash_report", get_pending_crash_report);
  registry.add("upload_crash_report_now", upload_crash_report_now);
  registry.add("set_crash_report_opt_in", set_crash_report_opt_in);
  registry.add("get_crash_report_opt_in", get_crash_report_opt_in);
}

}  // namespace tavrelo::commands
