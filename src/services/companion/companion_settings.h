#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/web_search/web_search_config.h"

namespace tavrelo::companion {

// The default companion instruction (317 characters).
extern const std::string_view kCompanionInstruction;

inline constexpr std::int64_t kDefaultMemoryLimit = 10;
inline constexpr std::int64_t kMinMemoryLimit = 2;
inline constexpr std::int64_t kMaxMemoryLimit = 50;

// What one companion turn reads from the preferences, at the turn's start.
struct CompanionSettings {
  std::optional<float> temperature;  // 0.0..2.0
  std::optional<float> top_p;        // 0.0..1.0
  std::int64_t memory_limit = kDefaultMemoryLimit;
  std::string system_instruction;
  std::string ref_documents = "[]";  // the user's JSON array of {name, content}
  std::optional<std::string> voice_tone;
  std::optional<std::string> voice_custom;
  web_search::WebSearchConfig web_search;
};

struct CompanionMaskSettings {
  bool enabled = true;
  std::optional<double> entropy_threshold;
};

// An unreadable preference counts as missing; every field then takes its default.
CompanionSettings load_companion_settings();
CompanionMaskSettings load_companion_mask_settings();

}  // namespace tavrelo::companion
