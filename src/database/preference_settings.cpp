#include "database/preference_settings.h"

#include <algorithm>
#include <array>
#include <string>

#include "database/embed_worker_signal.h"
#include "database/lan_token_rule.h"
#include "database/runtime_settings.h"
#include "database/secret_preferences.h"
#include "database/shared_connection.h"
#include "database/vault_preference_gate.h"
#include "utils/threads/guarded_value.h"

namespace tavrelo::database {

namespace {

constexpr std::array<std::string_view, 4> kEmbeddingSettingKeys{"ollama_url", "text_model", "embed_model",
                                                                "clipboard_history_enabled"};

GuardedValue<PreferenceChangeHooks>& hooks_slot() {
  static GuardedValue<PreferenceChangeHooks> slot;
  return slot;
}

PreferenceChangeHooks current_hooks() {
  return hooks_slot().get();
}

// Copies that change before the write, even when the write then fails.
void update_copies_before_write(std::string_view key, std::string_view value) {
  auto& settings = runtime_settings();
  if (key == "audio_feedback") {
    settings.audio_feedback = value == "true";
  } else if (key == "clipboard_restore_delay") {
    if (const auto delay = parse_unsigned_decimal(value)) settings.clipboard_restore_delay_ms = *delay;
  }
}

Status apply_retention(std::string_view value) {
  const auto hooks = current_hooks();
  TAVRELO_ASSIGN_OR_RETURN(
      const std::int64_t expired,
      shared_connection().with_connection([&](Connection& connection) -> Result<std::int64_t> {
        if (!hooks.apply_clipboard_retention) return std::int64_t{0};
        return hooks.apply_clipboard_retention(connection, value);
      }));
  if (expired > 0 && hooks.clipboard_entries_expired) hooks.clipboard_entries_expired();
  return {};
}

void apply_after_write(std::string_view key, std::string_view value) {
  if (std::ranges::find(kEmbeddingSettingKeys, key) != kEmbeddingSettingKeys.end()) wake_embed_worker();
  if (key == "typing_monitor_settle_delay_ms" || key == "typing_monitor_retry_delay_ms")
    reload_typing_monitor_delays();
  if (key == "smart_shorthand_expansion_enabled" || key == "smart_shorthand_expansion_trigger")
    reload_smart_shorthand_settings();
  if (key == "allow_secure_input_expansion") runtime_settings().allow_secure_input = value == "true";
  runtime_settings().set_mirrored_preference(key, std::string(value));
}

}  // namespace

void set_preference_change_hooks(PreferenceChangeHooks hooks) {
  hooks_slot().set(std::move(hooks));
}

Result<PreferenceValue> get_preference(std::string_view key) {
  if (!is_secret_preference(key)) return read_preference(key);
  // The secret is never opened for a page: its stored form tells presence and emptiness.
  TAVRELO_ASSIGN_OR_RETURN(PreferenceValue stored, read_stored_preference(key));
  if (!stored || stored->empty()) return stored;
  return PreferenceValue(std::string(kMaskedSecret));
}

Status set_preference(std::string_view key, std::string_view value) {
  TAVRELO_TRY(check_page_preference_write(key, value));
  if (is_secret_preference(key) && value == kMaskedSecret) return {};
  TAVRELO_TRY(check_lan_token_write(key, value));
  update_copies_before_write(key, value);
  TAVRELO_TRY(write_preference(key, value));
  if (key == "clipboard_retention") TAVRELO_TRY(apply_retention(value));
  apply_after_write(key, value);
  return {};
}

}  // namespace tavrelo::database
