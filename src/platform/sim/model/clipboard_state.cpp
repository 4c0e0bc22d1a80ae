#include "platform/sim/model/clipboard_state.h"

#include <algorithm>
#include <utility>

#include "platform/sim/model/desktop_core.h"

namespace tavrelo::platform::sim {

namespace {

bool holds(const ClipboardState& state, std::uint64_t session) {
  return session != 0 && state.holder == session;
}

constexpr const char* kNotOpen = "The clipboard is not open";

}  // namespace

Result<std::uint64_t> open_clipboard(DesktopCore& core, WindowHandle window) {
  ClipboardState& state = core.clipboard;
  if (state.locked_attempts > 0) {
    --state.locked_attempts;
    return Error("The clipboard is held by another program");
  }
  if (state.holder != 0) return Error("The clipboard is held by another program");
  state.holder = state.next_session++;
  state.holder_window = window;
  state.changed = false;
  return state.holder;
}

void close_clipboard(DesktopCore& core, std::uint64_t session) {
  ClipboardState& state = core.clipboard;
  if (!holds(state, session)) return;
  state.holder = 0;
  state.holder_window = 0;
  if (!state.changed) return;
  state.changed = false;
  ++state.sequence;
  for (ThreadId listener : state.listeners) core.post(listener, Message{msg::kClipboardUpdate, 0, 0});
}

Status empty_clipboard(DesktopCore& core, std::uint64_t session) {
  ClipboardState& state = core.clipboard;
  if (!holds(state, session)) return Error(kNotOpen);
  state.formats.clear();
  state.owner = state.holder_window;
  state.changed = true;
  return {};
}

Status set_clipboard_data(DesktopCore& core, std::uint64_t session, ClipboardFormat format, Bytes data) {
  ClipboardState& state = core.clipboard;
  if (!holds(state, session)) return Error(kNotOpen);
  if (format == 0) return Error("Invalid clipboard format");
  state.formats[format] = std::move(data);
  state.changed = true;
  return {};
}

std::optional<Bytes> get_clipboard_data(DesktopCore& core, std::uint64_t session, ClipboardFormat format) {
  ClipboardState& state = core.clipboard;
  if (!holds(state, session)) return std::nullopt;
  const auto found = state.formats.find(format);
  if (found == state.formats.end()) return std::nullopt;
  return found->second;
}

Status replace_clipboard(DesktopCore& core, WindowHandle owner, std::map<ClipboardFormat, Bytes> formats) {
  ClipboardState& state = core.clipboard;
  if (state.holder != 0) return Error("The clipboard is held by another program");
  const int locked = std::exchange(state.locked_attempts, 0);
  auto session = open_clipboard(core, owner);
  state.locked_attempts = locked;
  if (!session.ok()) return session.error();
  state.formats = std::move(formats);
  state.owner = owner;
  state.changed = true;
  close_clipboard(core, *session);
  return {};
}

ClipboardFormat register_clipboard_format(ClipboardState& state, std::string_view name) {
  std::string folded(name);
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  const auto found = state.registered.find(folded);
  if (found != state.registered.end()) return found->second;
  const ClipboardFormat id = state.next_format++;
  state.registered.emplace(folded, id);
  state.names.emplace(id, std::string(name));
  return id;
}

}  // namespace tavrelo::platform::sim
