#include "services/crash/crash_report.h"

#include <system_error>

#include "logging/redaction.h"
#include "services/crash/crash_entry_parser.h"
#include "services/crash/crash_files.h"
#include "services/crash/crash_paths.h"
#include "services/diagnostics/system_identity.h"
#include "utils/rfc3339.h"
#include "utils/utf8.h"
#include "utils/version.h"

namespace tavrelo::crash {

namespace {

constexpr std::string_view kTruncated = "[TRUNCATED]";
constexpr std::string_view kTruncatedLine = "\n[TRUNCATED]";

std::string redact(std::string_view text) {
  static const log::RedactionList redactions = log::build_redaction_list();
  return log::redact_log_message(redactions, text);
}

// The file name alone: the rest of a path may name the user.
std::string_view last_path_component(std::string_view location) {
  const auto slash = location.find_last_of("/\\");
  return slash == std::string_view::npos ? location : location.substr(slash + 1);
}

}  // namespace

std::string cut_with_marker(std::string_view text, std::size_t limit, std::string_view marker) {
  if (text.size() <= limit) return std::string(text);
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end)).append(marker);
}

Json CrashReportPayload::to_json() const {
  return Json{{"device_id", device_id}, {"app_version", app_version}, {"os_info", os_info},
              {"arch", arch},           {"timestamp", timestamp},     {"message", message},
              {"location", location},   {"backtrace", backtrace}};
}

Result<CrashReportPayload> build_crash_report(const std::filesystem::path& data_folder,
                                              const std::string& device_id, Clock::WallTime now) {
  const auto path = crash_log_path(data_folder);
  std::error_code failure;
  const auto status = std::filesystem::status(path, failure);
  if (failure || !std::filesystem::exists(status)) return Error("no crash log");
  const auto size = std::filesystem::file_size(path, failure);
  if (!failure && size == 0) return Error("crash log empty");
  auto bytes = read_file_bytes(path);
  if (!bytes) return Error("read crash.log: " + bytes.error_text());
  const std::string text = utf8::to_valid(*bytes);
  if (utf8::trim_white_space(text).empty()) return Error("crash log empty");

  const ParsedCrash parsed = parse_crash_entry(newest_crash_entry(text));
  CrashReportPayload payload;
  payload.device_id = device_id;
  payload.app_version = std::string(kVersion);
  payload.os_info = std::string(diagnostics::running_os());
  payload.arch = std::string(diagnostics::running_arch());
  payload.timestamp = format_rfc3339(now);
  payload.message = cut_with_marker(redact(parsed.message), kReportMessageBytes, kTruncated);
  payload.location =
      std::string(utf8::first_chars(redact(last_path_component(parsed.location)), kReportLocationChars));
  payload.backtrace = cut_with_marker(redact(parsed.backtrace), kReportBacktraceBytes, kTruncatedLine);
  return payload;
}

}  // namespace tavrelo::crash
