#include "backup/restored_settings.h"

#include <algorithm>
#include <array>
#include <string>

#include "backup/backup_confirmation.h"
#include "database/preference_store.h"
#include "database/secret_preferences.h"
#include "database/vault_preference_gate.h"
#include "utils/utf8.h"

namespace tavrelo::backup {

namespace {

constexpr std::array<std::string_view, 8> kDeviceBoundPreferences{
    "lan_crypto_secret", "sync_lan_enabled", "sync_lan_bind", "sync_lan_port",
    "sync_lan_token",    "active_sync_port", "device_name",   "device_id"};

constexpr std::array<std::string_view, 10> kDestinationPreferences{
    "ollama_url",
    "telegram_relay_url",
    "telegram_chat_id",
    "youtube_search_relay_url",
    "ai_web_search_searxng_url",
    "web_search_duckduckgo_url",
    "web_search_tavily_url",
    "web_search_brave_url",
    "web_search_default_searxng_url",
    "sync_lan_peer_url",
};

// Start-up moves the stored version to the previous one, the only older release a rollback may
// install: a restored version would choose that release.
constexpr std::array<std::string_view, 2> kProgramRecords{"app_version", "app_previous_version"};

constexpr std::size_t kShownValueChars = 200;

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& keys, std::string_view key) {
  return std::ranges::find(keys, key) != keys.end();
}

// An address as the dialog shows it: a user and password before the host hidden, long values cut.
std::string shown_value(std::string_view value) {
  if (value.empty()) return "(none)";
  std::string shown(utf8::first_chars(value, kShownValueChars));
  if (shown.size() < value.size()) shown += "\u2026";
  const std::size_t scheme_end = shown.find("://");
  if (scheme_end == std::string::npos) return shown;
  const std::size_t host_start = scheme_end + 3;
  const std::size_t authority_end = std::min(shown.find_first_of("/?#", host_start), shown.size());
  const std::size_t at = shown.rfind('@', authority_end == 0 ? 0 : authority_end - 1);
  if (at == std::string::npos || at < host_start) return shown;
  return shown.replace(host_start, at - host_start, "***");
}

bool differs_from_stored(const PreferenceRow& row) {
  const auto stored = database::read_stored_preference(row.first);
  return !stored.ok() || *stored != std::optional<std::string>(row.second);
}

// One line per key, in key order.
std::string addresses_message(std::vector<const PreferenceRow*> changed) {
  std::ranges::stable_sort(changed, {}, [](const PreferenceRow* row) { return row->first; });
  std::string message = "This backup changes where the program sends data or keys:\n";
  for (const PreferenceRow* row : changed) message += "\n" + row->first + ": " + shown_value(row->second);
  message += "\n\nUse these addresses? Cancel keeps the current ones.";
  return message;
}

}  // namespace

bool is_device_bound_preference(std::string_view key) {
  return listed(kDeviceBoundPreferences, key);
}

bool is_destination_preference(std::string_view key) {
  return listed(kDestinationPreferences, key);
}

bool is_kept_on_restore(std::string_view key) {
  return is_device_bound_preference(key) || database::is_vault_managed_preference(key) ||
         key == database::kVaultMenuRequirePinKey || database::is_secret_preference(key) ||
         listed(kProgramRecords, key);
}

std::vector<PreferenceRow> restorable_preferences(const std::vector<PreferenceRow>& rows) {
  std::vector<PreferenceRow> restored;
  std::vector<const PreferenceRow*> changed_destinations;
  for (const PreferenceRow& row : rows) {
    if (is_kept_on_restore(row.first)) continue;
    if (!is_destination_preference(row.first)) {
      restored.push_back(row);
    } else if (differs_from_stored(row)) {
      changed_destinations.push_back(&row);
    }
  }
  if (!changed_destinations.empty() &&
      ask_user(kRestoreAddressesTitle, addresses_message(changed_destinations))) {
    for (const PreferenceRow* row : changed_destinations) restored.push_back(*row);
  }
  return restored;
}

}  // namespace tavrelo::backup
