#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "utils/json_record.h"

// The voices offered for read-aloud: five built-in presets and the user's cloned voices.
namespace tavrelo::speech {

struct VoiceProfile {
  std::string id;  // "system-…" for presets, "cloned-" and a UUID for clones
  std::string name;
  bool is_preset = false;
  std::string gender;
  std::string description;
  std::optional<std::string> sample_audio_path;  // none for presets
  std::int64_t created_at = 0;                   // Unix milliseconds
  std::vector<std::string> tags;
};

// The five presets, always in this order.
std::vector<VoiceProfile> preset_voice_profiles();

}  // namespace tavrelo::speech

namespace tavrelo::json {

// Every key but `sample_audio_path` is required when read.
template <>
struct RecordTraits<speech::VoiceProfile> {
  using R = speech::VoiceProfile;
  static constexpr std::string_view name = "VoiceProfile";
  static auto fields() {
    return std::make_tuple(field("id", &R::id), field("name", &R::name), field("is_preset", &R::is_preset),
                           field("gender", &R::gender), field("description", &R::description),
                           field("sample_audio_path", &R::sample_audio_path),
                           field("created_at", &R::created_at), field("tags", &R::tags));
  }
};

}  // namespace tavrelo::json
