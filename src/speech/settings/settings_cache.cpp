#include "speech/settings/settings_cache.h"

#include <mutex>
#include <optional>

#include "speech/settings/stored_settings.h"

namespace tavrelo::speech {

namespace {

struct SettingsCache {
  std::mutex mutex;
  std::optional<DictationSettings> settings;
};

SettingsCache& settings_cache() {
  static SettingsCache cache;
  return cache;
}

}  // namespace

DictationSettings get_speech_settings() {
  SettingsCache& cache = settings_cache();
  std::lock_guard lock(cache.mutex);
  if (cache.settings) return *cache.settings;
  return load_speech_settings();
}

void store_speech_settings(DictationSettings settings) {
  SettingsCache& cache = settings_cache();
  std::lock_guard lock(cache.mutex);
  cache.settings = std::move(settings);
}

void forget_speech_settings_for_testing() {
  SettingsCache& cache = settings_cache();
  std::lock_guard lock(cache.mutex);
  cache.settings.reset();
}

}  // namespace tavrelo::speech
