#include "activity/runtime/activity_prefs.h"

#include <mutex>

#include "database/preference_store.h"
#include "utils/rfc3339.h"

namespace tavrelo::activity {
namespace {

const std::string enabled_key = "activity_enabled";
const std::string pause_until_key = "activity_pause_until";

bool blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

Result<std::optional<std::string>> ActivityPrefsStore::cached(const std::string& key) {
  {
    const std::shared_lock lock(mutex_);
    if (const auto hit = cache_.find(key); hit != cache_.end()) return hit->second;
  }
  auto stored = database::read_preference(key);
  TAVRELO_TRY(stored);
  remember(key, *stored);
  return *stored;
}

void ActivityPrefsStore::remember(const std::string& key, std::optional<std::string> value) {
  const std::unique_lock lock(mutex_);
  cache_[key] = std::move(value);
}

Result<ActivityPrefs> ActivityPrefsStore::read() {
  ActivityPrefs prefs;
  auto enabled = cached(enabled_key);
  TAVRELO_TRY(enabled);
  prefs.enabled = *enabled == "true";
  auto pause_until = cached(pause_until_key);
  TAVRELO_TRY(pause_until);
  if (*pause_until && !blank(**pause_until)) {
    auto end = parse_rfc3339(**pause_until);
    if (!end) return Error("ACTIVITY_PAUSE_UNTIL_INVALID");
    prefs.pause_until = *end;
  }
  return prefs;
}

Status ActivityPrefsStore::write(const ActivityPrefs& prefs) {
  const std::string enabled = prefs.enabled ? "true" : "false";
  TAVRELO_TRY(database::write_preference(enabled_key, enabled));
  remember(enabled_key, enabled);
  if (prefs.pause_until) {
    const std::string end = format_rfc3339(*prefs.pause_until);
    TAVRELO_TRY(database::write_preference(pause_until_key, end));
    remember(pause_until_key, end);
  } else {
    TAVRELO_TRY(database::delete_preference(pause_until_key));
    const std::unique_lock lock(mutex_);
    cache_.erase(pause_until_key);
  }
  return {};
}

}  // namespace tavrelo::activity
