#pragma once

#include <optional>
#include <string_view>

#include "host/bridge/event_hub.h"
#include "window_model/window_types.h"

namespace tavrelo::host {

// Events a window's page receives about its own window. The payload names the window, so a
// page can tell its own window's events from another's.
inline constexpr std::string_view kFocusChangedEvent = "tavrelo://focus-changed";  // {label, focused}
// {label, type: "enter"|"over"|"drop"|"leave", paths, position?: {x, y}}
inline constexpr std::string_view kDragDropEvent = "tavrelo://drag-drop";

// The page event for a window event, or none for the events pages do not receive.
std::optional<PageEvent> page_event_for(const WindowEvent& event);

}  // namespace tavrelo::host
