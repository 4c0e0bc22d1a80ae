#include "speech/voices/voice_profile.h"

namespace tavrelo::speech {

namespace {

constexpr std::int64_t kPresetCreatedAt = 1'700'000'000'000;

VoiceProfile preset(std::string id, std::string name, std::string gender, std::string description,
                    std::vector<std::string> tags) {
  return VoiceProfile{std::move(id),     std::move(name),        true,
                      std::move(gender), std::move(description), std::nullopt,
                      kPresetCreatedAt,  std::move(tags)};
}

}  // namespace

std::vector<VoiceProfile> preset_voice_profiles() {
  return {
      preset("system-default", "Default Native Voice", "neutral",
             "Natural native system voice with high clarity for everyday reading, dictation, and "
             "conversational AI.",
             {"native", "default", "system"}),
      preset(
          "system-narrator", "Narrator (Deep & Authoritative)", "male",
          "Deep, resonant, and articulate tone suited for technical summaries, long articles, and narration.",
          {"narration", "deep", "system"}),
      preset("system-expressive", "Expressive (Bright & Energetic)", "female",
             "Bright and vibrant voice with heightened clarity and natural cadence.",
             {"expressive", "bright", "system"}),
      preset("system-instructional", "Instructional (Calm & Clear)", "male",
             "Calm, steady, and clear instructional tone for tutorials and formal reading.",
             {"calm", "instructional", "system"}),
      preset("system-gentle", "Gentle (Soothing & Storytelling)", "female",
             "Gentle, soothing voice tailored for long-form literature reading and relaxed listening.",
             {"gentle", "storytelling", "system"}),
  };
}

}  // namespace tavrelo::speech
