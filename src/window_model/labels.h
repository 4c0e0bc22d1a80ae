#pragma once

#include <array>
#include <string_view>

namespace tavrelo::host {

// Every window of the program is known by one of these labels; compared exactly.
inline constexpr std::string_view kMainLabel = "main";
inline constexpr std::string_view kInspectPickerLabel = "inspect-picker";
inline constexpr std::string_view kSpeechOverlayLabel = "speech-overlay";
inline constexpr std::string_view kPomodoroOverlayLabel = "pomodoro-overlay";

inline constexpr std::array<std::string_view, 15> kWindowLabels = {
    "main",           "magic-menu",    "clipboard-menu",   "ai-creator-menu",  "input-modal",
    "downloads-menu", "mfa-menu",      "tasks-menu",       "speech-overlay",   "ghost-text-overlay",
    "ai-chatbot",     "floating-icon", "floating-sidebar", "pomodoro-overlay", "inspect-picker",
};

// A label the window registry accepts: non-empty, at most 64 characters of [A-Za-z0-9-_/:].
// Kept narrow so that a label can be placed in a URL, a meta tag or a log line unescaped.
bool is_valid_label(std::string_view label);

}  // namespace tavrelo::host
