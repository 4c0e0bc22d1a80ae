#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>

namespace tavrelo::database {

// The in-memory copies of the settings that hot paths (keyboard hook, typing monitor,
// clipboard injection, feedback sounds) read without touching the database. Single-word values
// are atomics; the trigger text sits behind a reader-writer lock.
class RuntimeSettings {
 public:
  static constexpr std::uint64_t kDefaultClipboardRestoreDelayMs = 300;
  static constexpr std::uint64_t kDefaultSettleDelayMs = 20;
  static constexpr std::uint64_t kDefaultRetryDelayMs = 150;
  static constexpr std::string_view kDefaultSmartShorthandTrigger = "--";

  std::atomic<bool> audio_feedback{true};
  std::atomic<std::uint64_t> clipboard_restore_delay_ms{kDefaultClipboardRestoreDelayMs};
  std::atomic<std::uint64_t> typing_monitor_settle_delay_ms{kDefaultSettleDelayMs};
  std::atomic<std::uint64_t> typing_monitor_retry_delay_ms{kDefaultRetryDelayMs};
  std::atomic<bool> smart_shorthand_enabled{false};
  std::atomic<bool> allow_secure_input{false};

  std::string smart_shorthand_trigger() const;
  void set_smart_shorthand_trigger(std::string trigger);

  // The text preferences read on the way from a typed keyword to its expansion, kept here as
  // stored (none when missing or unreadable) so that no key waits for the database.
  static bool is_mirrored_preference(std::string_view key);
  std::optional<std::string> mirrored_preference(std::string_view key) const;
  void set_mirrored_preference(std::string_view key, std::optional<std::string> value);

  // Back to the built-in values.
  void reset();

 private:
  mutable std::shared_mutex trigger_mutex_;
  std::string smart_shorthand_trigger_{kDefaultSmartShorthandTrigger};
  mutable std::shared_mutex mirror_mutex_;
  std::map<std::string, std::string, std::less<>> mirrored_;
};

RuntimeSettings& runtime_settings();

// A plain unsigned decimal integer: digits only, within 64 bits.
std::optional<std::uint64_t> parse_unsigned_decimal(std::string_view text);

// Re-reads the two typing-monitor delays (a missing, unreadable or unparsable value leaves the
// copy unchanged), then the smart-shorthand settings.
void reload_typing_monitor_delays();
// Switch on only for "true" (missing or unreadable is off); trigger text as stored, "--" when
// missing or unreadable.
void reload_smart_shorthand_settings();
// The start-up load of every copy from the preferences, the mirrored ones included.
void load_runtime_settings();

}  // namespace tavrelo::database
