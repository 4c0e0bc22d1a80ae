#pragma once

#include <string>
#include <string_view>

// What the feedback cues play: the sound pack the user chose, and whether they are muted. Set from
// the speech settings at every shortcut registration and settings save.
namespace tavrelo::speech {

inline constexpr std::string_view kDefaultSoundpack = "modern_chime";

void set_feedback_soundpack(std::string_view soundpack);
// The chosen pack; "modern_chime" while none (or an empty name) is set.
std::string feedback_soundpack();

void set_feedback_muted(bool muted);
bool feedback_muted();

}  // namespace tavrelo::speech
