#pragma once

#include "platform/window_manager.h"

// The window of another process that was in front when one of the program's pop-ups was last
// about to come up: the target of later insertions. One cell for the whole process, so that every
// question about the user's application sees the one a pop-up was opened over.
namespace tavrelo::services {

// The foreground window while another process owns it; 0 with one of ours (or none) in front.
platform::WindowHandle foreign_foreground(platform::WindowManager& windows);

// 0 when nothing is remembered.
platform::WindowHandle previous_foreground_window();

// Keeps the foreground window when it belongs to another process; with one of the program's own
// windows in front (or none) the earlier target stays.
void remember_previous_foreground(platform::WindowManager& windows);

// Forgets the target once the focus has been handed back to it.
void clear_previous_foreground();

}  // namespace tavrelo::services
