#pragma once

#include <functional>
#include <string_view>

#include "popups/overlay_windows.h"

// Whether text may go to the window the user was working in once the focus came back.
namespace tavrelo::magic_menu {

inline constexpr std::string_view kTargetLostTitle = "Tavrelo";
inline constexpr std::string_view kTargetLostText = "Target injection window was lost or closed";

using Notify = std::function<void(std::string_view title, std::string_view body)>;

// True unless the remembered window was lost: then a warning is logged, the user is told
// through `notify` (when given), and nothing may be injected. With no target the text goes to
// whatever window is in front.
bool target_accepts_insertion(FocusReturn verdict, const Notify& notify);

}  // namespace tavrelo::magic_menu
