#include "services/crash/crash_upload.h"

#include <system_error>

#include "services/crash/crash_consent.h"
#include "services/crash/crash_files.h"
#include "services/crash/crash_paths.h"
#include "services/crash/crash_report.h"
#include "utils/file_modes.h"
#include "utils/http_client.h"
#include "utils/json_writer.h"
#include "utils/log.h"
#include "utils/sha256.h"
#include "utils/utf8.h"

namespace tavrelo::crash {

namespace {

namespace fs = std::filesystem;

Result<UploadOutcome> skipped(std::string line) {
  log::info(kCrashReportTarget, line);
  return UploadOutcome{false, std::move(line)};
}

// An unreadable time skips the test; a time in the future counts as fresh.
bool is_stale(const fs::path& path, const Clock& clock) {
  std::error_code failure;
  const auto modified = fs::last_write_time(path, failure);
  if (failure) return false;
  const auto modified_wall = std::chrono::file_clock::to_sys(modified);
  const auto elapsed = std::chrono::floor<std::chrono::seconds>(clock.now() - modified_wall);
  return elapsed > kStaleAfter;
}

bool already_uploaded(const fs::path& data_folder, const std::string& hash) {
  auto recorded = read_file_bytes(uploaded_hash_path(data_folder));
  return recorded && utf8::trim_white_space(*recorded) == hash;
}

void record_upload(const fs::path& data_folder, const std::string& hash) {
  std::error_code ignored;
  fs::create_directories(data_folder, ignored);
  (void)write_file_for_user(uploaded_hash_path(data_folder), hash);
}

}  // namespace

Result<long> post_crash_report(const std::string& url, const std::string& json_body,
                               std::chrono::milliseconds timeout) {
  http::Request request;
  request.method = "POST";
  request.url = url;
  request.headers.push_back({"Content-Type", "application/json"});
  request.body = json_body;
  request.connect_timeout = timeout;
  request.total_timeout = timeout;
  TAVRELO_ASSIGN_OR_RETURN(const http::Response response, http::send(request));
  return response.status;
}

Result<UploadOutcome> try_upload(const UploadTarget& target, const Clock& clock) {
  if (!crash_reporting_opted_in()) return skipped("skip: opt-in disabled");
  const fs::path log_path = crash_log_path(target.data_folder);
  auto bytes = read_file_bytes(log_path);
  if (!bytes) return skipped("skip: no crash.log");
  if (bytes->empty()) return skipped("skip: crash.log empty");
  if (is_stale(log_path, clock)) return skipped("skip: crash.log stale (>7d)");
  const std::string hash = sha256_hex(*bytes);
  if (already_uploaded(target.data_folder, hash)) return skipped("skip: already uploaded");

  TAVRELO_ASSIGN_OR_RETURN(const CrashReportPayload payload,
                           build_crash_report(target.data_folder, get_or_create_device_id(), clock.now()));
  TAVRELO_ASSIGN_OR_RETURN(
      const long status,
      post_crash_report(target.endpoint, json::to_text(payload.to_json()), target.timeout));
  if (status < 200 || status > 299) {
    std::string failure = "upload failed status=" + std::to_string(status);
    log::warn(kCrashReportTarget, failure);
    return Error(std::move(failure));
  }
  record_upload(target.data_folder, hash);
  log::info(kCrashReportTarget,
            "uploaded report hash=" + hash.substr(0, 8) + " status=" + std::to_string(status));
  (void)write_file_for_user(log_path, "");
  return UploadOutcome{true, hash};
}

runtime::AbortHandle upload_pending_crash_at_startup(runtime::Runtime& runtime, UploadTarget target) {
  return runtime.delay(kStartupUploadDelay, [target = std::move(target)](const runtime::AbortHandle&) {
    auto outcome = try_upload(target, process_clock());
    if (!outcome) log::warn(kCrashReportTarget, "try_upload error: " + outcome.error_text());
  });
}

}  // namespace tavrelo::crash
