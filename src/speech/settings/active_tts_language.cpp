#include "speech/settings/active_tts_language.h"

#include <mutex>
#include <optional>

#include "database/preference_store.h"

namespace tavrelo::speech {

namespace {

struct LanguageCache {
  std::mutex mutex;
  std::optional<std::string> language;
};

LanguageCache& language_cache() {
  static LanguageCache cache;
  return cache;
}

}  // namespace

std::string get_active_tts_language() {
  LanguageCache& cache = language_cache();
  std::lock_guard lock(cache.mutex);
  if (cache.language) return *cache.language;
  if (std::optional<std::string> stored = database::preference_or_none(kActiveTtsLanguageKey)) return *stored;
  return "id";
}

void remember_active_tts_language(std::string language) {
  LanguageCache& cache = language_cache();
  std::lock_guard lock(cache.mutex);
  cache.language = std::move(language);
}

void forget_active_tts_language_for_testing() {
  LanguageCache& cache = language_cache();
  std::lock_guard lock(cache.mutex);
  cache.language.reset();
}

}  // namespace tavrelo::speech
