#pragma once

#include <string_view>

namespace tavrelo::speech {

// The log target of the speech features.
inline constexpr std::string_view kSpeechLogTarget = "SPEECH";

}  // namespace tavrelo::speech
