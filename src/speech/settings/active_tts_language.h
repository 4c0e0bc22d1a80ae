#pragma once

#include <string>
#include <string_view>

// The language read aloud in, chosen on the read-aloud page; it has a cache of its own.
namespace tavrelo::speech {

inline constexpr std::string_view kActiveTtsLanguageKey = "speech_active_tts_language";

// The cached language; else the stored preference (not cached); else "id".
std::string get_active_tts_language();

// Fills the cache; the caller stores the preference.
void remember_active_tts_language(std::string language);

// Empties the cache, as at start-up.
void forget_active_tts_language_for_testing();

}  // namespace tavrelo::speech
