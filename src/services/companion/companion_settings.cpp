#include "services/companion/companion_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "database/preference_store.h"

namespace tavrelo::companion {

const std::string_view kCompanionInstruction =
    "You are an AI Vision Assistant. Help the user by analyzing their screen or clipboard context.\n"
    "When your response includes mathematical expressions, always use LaTeX notation: use $...$ for inline math "
    "and $$...$$ for block/display math. For example: $E=mc^2$ for inline or $$\\int_0^\\infty e^{-x} dx = 1$$ "
    "for display.";

namespace {

using database::preference_or_none;

// The whole text as a number of type T, or none.
template <typename T>
std::optional<T> parse_whole(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The first key's value when it has one, else the second's; parsed and clamped. A value that is
// no number gives none, without looking at the second key.
std::optional<float> sampling_setting(std::string_view key, std::string_view fallback_key, float max) {
  auto stored = preference_or_none(key);
  if (!stored) stored = preference_or_none(fallback_key);
  if (!stored) return std::nullopt;
  const auto parsed = parse_whole<float>(*stored);
  if (!parsed || std::isnan(*parsed)) return std::nullopt;
  return std::clamp(*parsed, 0.0f, max);
}

std::int64_t memory_limit() {
  const auto stored = preference_or_none("companion_memory_limit");
  const auto parsed = stored ? parse_whole<std::int64_t>(*stored) : std::nullopt;
  if (!parsed) return kDefaultMemoryLimit;
  return std::clamp(*parsed, kMinMemoryLimit, kMaxMemoryLimit);
}

}  // namespace

CompanionSettings load_companion_settings() {
  CompanionSettings settings;
  settings.temperature = sampling_setting("companion_temperature", "ai_chat_temperature", 2.0f);
  settings.top_p = sampling_setting("companion_top_p", "ai_chat_top_p", 1.0f);
  settings.memory_limit = memory_limit();
  settings.system_instruction =
      preference_or_none("companion_system_instruction").value_or(std::string(kCompanionInstruction));
  settings.ref_documents = preference_or_none("companion_ref_documents").value_or("[]");
  settings.voice_tone = preference_or_none("ai_voice_tone");
  settings.voice_custom = preference_or_none("ai_voice_custom");
  settings.web_search = web_search::load_web_search_config();
  return settings;
}

CompanionMaskSettings load_companion_mask_settings() {
  auto stored = preference_or_none("companion_mask_sensitive_data");
  if (!stored) stored = preference_or_none("ai_companion_mask_sensitive");
  CompanionMaskSettings settings;
  settings.enabled = stored != "false";
  if (auto threshold = preference_or_none("ai_mask_entropy_threshold"))
    settings.entropy_threshold = parse_whole<double>(*threshold);
  return settings;
}

}  // namespace tavrelo::companion
