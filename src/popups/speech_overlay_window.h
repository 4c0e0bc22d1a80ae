#pragma once

#include "window_model/geometry.h"
#include "window_model/window_registry.h"
#include "utils/result.h"

// The speech overlay's two display modes: a small strip above the bottom of the screen while
// dictating, or a larger centred pop-up (read-aloud and the speech pages' pop-up switch).
namespace tavrelo::magic_menu {

inline constexpr host::LogicalSize kSpeechPopupSize{780, 520};
inline constexpr host::LogicalSize kSpeechStripSize{520, 320};

// As a pop-up: resized, shown, focused and centred (the answer is the centring's). Otherwise:
// resized and moved to the bottom centre, neither shown nor focused. The overlay must exist.
Status show_speech_overlay_window(host::WindowRegistry& windows, bool as_popup);

// For the main thread: builds the overlay when missing and brings it up as a pop-up. Every
// failure ends it without a message.
void open_speech_overlay_popup(host::WindowRegistry& windows);

}  // namespace tavrelo::magic_menu
