#pragma once

#include <map>
#include <optional>
#include <shared_mutex>
#include <string>

#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::activity {

struct ActivityPrefs {
  bool enabled = false;
  std::optional<Clock::WallTime> pause_until;

  bool paused_at(Clock::WallTime now) const { return pause_until && *pause_until > now; }
};

// The tracking switch and pause in the main preference store, behind a cache of what was read or
// written (an absent preference is cached too).
class ActivityPrefsStore {
 public:
  // The store's error text, or "ACTIVITY_PAUSE_UNTIL_INVALID" for a pause end that is no time.
  Result<ActivityPrefs> read();
  Status write(const ActivityPrefs& prefs);

 private:
  Result<std::optional<std::string>> cached(const std::string& key);
  void remember(const std::string& key, std::optional<std::string> value);

  std::shared_mutex mutex_;
  std::map<std::string, std::optional<std::string>> cache_;
};

}  // namespace tavrelo::activity
