#include "setup/startup/instance_role.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>

#include "setup/windows/main_window.h"
#include "utils/log.h"
#include "utils/utf8.h"

namespace tavrelo::setup {

namespace {
constexpr std::string_view kInstanceTarget = "tavrelo_lib::single_instance";
constexpr std::string_view kInstanceRoleLogTarget = "tavrelo_lib";

// The primary brings its main window back itself when it hears the launch; this start only
// says what it found.
void report_primary_window(const std::filesystem::path& data_folder) {
  if (!read_primary_window_handle(data_folder)) {
    log::warn(kInstanceTarget, "[SINGLE-INSTANCE] Could not read the main window's id from the state file.");
    return;
  }
  log::info(kInstanceTarget, "[SINGLE-INSTANCE] Activated existing Tavrelo window.");
}
}  // namespace

std::optional<std::int64_t> parse_window_handle(std::string_view text) {
  text = utf8::trim_white_space(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  constexpr std::uint64_t kMaxPositive = static_cast<std::uint64_t>(INT64_MAX);
  if (magnitude > kMaxPositive + (negative ? 1 : 0)) return std::nullopt;
  if (magnitude == 0) return std::nullopt;
  if (!negative) return static_cast<std::int64_t>(magnitude);
  return magnitude == kMaxPositive + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
}

std::optional<std::int64_t> read_primary_window_handle(const std::filesystem::path& data_folder) {
  std::ifstream file(data_folder / kPrimaryWindowFileName, std::ios::binary);
  if (!file) return std::nullopt;
  const std::string text{std::istreambuf_iterator<char>(file), {}};
  return parse_window_handle(text);
}

InstanceRole acquire_single_instance(const std::filesystem::path& data_folder, const host::InstanceLaunch& launch,
                                     host::PrimaryInstance::Handler on_launch) {
  auto claim = host::claim_single_instance(data_folder, launch, std::move(on_launch));
  if (!claim) {
    log::error(kInstanceTarget, "[SINGLE-INSTANCE] " + claim.error_text());
    log::error(kInstanceRoleLogTarget, "[SINGLE-INSTANCE] Could not claim the single instance (" +
                                           claim.error_text() + "); starting as the primary instance.");
    return {};
  }
  if (std::holds_alternative<host::ForwardedToPrimary>(*claim)) {
    log::info(kInstanceTarget, "[SINGLE-INSTANCE] Mutex already exists — another Tavrelo is running.");
    report_primary_window(data_folder);
    return {false, nullptr};
  }
  log::info(kInstanceTarget,
            "[SINGLE-INSTANCE] Single-instance lock acquired — this is the primary instance.");
  return {true, std::get<std::unique_ptr<host::PrimaryInstance>>(std::move(*claim))};
}

}  // namespace tavrelo::setup
