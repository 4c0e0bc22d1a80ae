#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard.h"
#include "platform/types.h"
#include "utils/result.h"

namespace tavrelo::platform::sim {

struct DesktopCore;

// The simulated clipboard's content and its open/close protocol. Every function here expects the
// desktop lock to be held.
struct ClipboardState {
  std::map<ClipboardFormat, Bytes> formats;
  WindowHandle owner = 0;
  std::uint32_t sequence = 1;
  std::uint64_t holder = 0;  // the open session, 0 while closed
  WindowHandle holder_window = 0;
  std::uint64_t next_session = 1;
  bool changed = false;     // by the open session
  int locked_attempts = 0;  // further opens that fail, as if another program held it
  int listener_failures = 0;
  std::map<std::string, ClipboardFormat> registered;  // by case-folded name
  std::map<ClipboardFormat, std::string> names;
  ClipboardFormat next_format = clipboard_format::kFirstRegistered;
  std::set<ThreadId> listeners;
  // Run by the program's session after its change was published, outside the desktop lock.
  std::function<void()> after_program_write;
};

Result<std::uint64_t> open_clipboard(DesktopCore& core, WindowHandle window);
// Publishes the session's changes: one sequence step and one notice to every listener.
void close_clipboard(DesktopCore& core, std::uint64_t session);
Status empty_clipboard(DesktopCore& core, std::uint64_t session);
Status set_clipboard_data(DesktopCore& core, std::uint64_t session, ClipboardFormat format, Bytes data);
std::optional<Bytes> get_clipboard_data(DesktopCore& core, std::uint64_t session, ClipboardFormat format);
ClipboardFormat register_clipboard_format(ClipboardState& state, std::string_view name);
// Replaces the whole content at once, as another program would, without taking part in the
// "locked" failures; fails only while a session is open.
Status replace_clipboard(DesktopCore& core, WindowHandle owner, std::map<ClipboardFormat, Bytes> formats);

}  // namespace tavrelo::platform::sim
