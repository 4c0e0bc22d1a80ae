#include "database/runtime_settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <mutex>

#include "database/preference_store.h"
#include "utils/ascii.h"

namespace tavrelo::database {

namespace {

constexpr std::array<std::string_view, 4> kMirroredKeys{"substitution_erase_delay_ms",
                                                        "snippet_output_to_clipboard",
                                                        "notifications_enabled", "companion_enabled"};

std::optional<std::string> stored_value(std::string_view key) {
  auto value = read_preference(key);
  return value.ok() ? *value : std::nullopt;
}

void reload_delay(std::string_view key, std::atomic<std::uint64_t>& copy) {
  const auto value = stored_value(key);
  if (!value) return;
  if (const auto parsed = parse_unsigned_decimal(*value)) copy.store(*parsed);
}

}  // namespace

std::string RuntimeSettings::smart_shorthand_trigger() const {
  std::shared_lock guard(trigger_mutex_);
  return smart_shorthand_trigger_;
}

void RuntimeSettings::set_smart_shorthand_trigger(std::string trigger) {
  std::unique_lock guard(trigger_mutex_);
  smart_shorthand_trigger_ = std::move(trigger);
}

bool RuntimeSettings::is_mirrored_preference(std::string_view key) {
  return std::ranges::find(kMirroredKeys, key) != kMirroredKeys.end();
}

std::optional<std::string> RuntimeSettings::mirrored_preference(std::string_view key) const {
  std::shared_lock guard(mirror_mutex_);
  const auto found = mirrored_.find(key);
  if (found == mirrored_.end()) return std::nullopt;
  return found->second;
}

void RuntimeSettings::set_mirrored_preference(std::string_view key, std::optional<std::string> value) {
  if (!is_mirrored_preference(key)) return;
  std::unique_lock guard(mirror_mutex_);
  if (value)
    mirrored_.insert_or_assign(std::string(key), std::move(*value));
  else if (const auto found = mirrored_.find(key); found != mirrored_.end())
    mirrored_.erase(found);
}

void RuntimeSettings::reset() {
  audio_feedback = true;
  clipboard_restore_delay_ms = kDefaultClipboardRestoreDelayMs;
  typing_monitor_settle_delay_ms = kDefaultSettleDelayMs;
  typing_monitor_retry_delay_ms = kDefaultRetryDelayMs;
  smart_shorthand_enabled = false;
  allow_secure_input = false;
  set_smart_shorthand_trigger(std::string(kDefaultSmartShorthandTrigger));
  std::unique_lock guard(mirror_mutex_);
  mirrored_.clear();
}

RuntimeSettings& runtime_settings() {
  static RuntimeSettings settings;
  return settings;
}

std::optional<std::uint64_t> parse_unsigned_decimal(std::string_view text) {
  if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void reload_typing_monitor_delays() {
  auto& settings = runtime_settings();
  reload_delay("typing_monitor_settle_delay_ms", settings.typing_monitor_settle_delay_ms);
  reload_delay("typing_monitor_retry_delay_ms", settings.typing_monitor_retry_delay_ms);
  reload_smart_shorthand_settings();
}

void reload_smart_shorthand_settings() {
  auto& settings = runtime_settings();
  settings.smart_shorthand_enabled = stored_value("smart_shorthand_expansion_enabled") == "true";
  settings.set_smart_shorthand_trigger(
      stored_value("smart_shorthand_expansion_trigger")
          .value_or(std::string(RuntimeSettings::kDefaultSmartShorthandTrigger)));
}

void load_runtime_settings() {
  auto& settings = runtime_settings();
  reload_delay("clipboard_restore_delay", settings.clipboard_restore_delay_ms);
  reload_typing_monitor_delays();
  if (const auto secure_input = stored_value("allow_secure_input_expansion"))
    settings.allow_secure_input = *secure_input == "true";
  // On by default: off only when a stored value does not read as "true" in any letter case.
  const auto audio = stored_value("audio_feedback");
  settings.audio_feedback = !audio || ascii::lower(*audio) == "true";
  for (const std::string_view key : kMirroredKeys) settings.set_mirrored_preference(key, stored_value(key));
}

}  // namespace tavrelo::database
