#include "platform/x11/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/unicode.h"

namespace tavrelo::platform::x11 {

namespace {

// A pager or task bar switching windows for the user, which window managers trust.
constexpr long kSourceIndicationPager = 2;
// How long one foreground request waits for the focus to arrive; a busy machine's window manager
// answers within it, one that refuses the request costs no more.
constexpr auto kFocusArrivalWait = std::chrono::milliseconds(200);
constexpr auto kFocusArrivalPoll = std::chrono::milliseconds(2);

std::string as_text(const std::vector<std::uint8_t>& bytes) {
  std::string text(bytes.begin(), bytes.end());
  if (const auto end = text.find('\0'); end != std::string::npos) text.resize(end);
  return text;
}

std::string latin1_to_utf8(const std::string& latin1) {
  std::u32string wide(latin1.begin(), latin1.end());
  for (auto& ch : wide) ch &= 0xFF;
  return utf32_to_utf8(wide);
}

}  // namespace

X11Windows::X11Windows(std::unique_ptr<X11Connection> connection)
    : connection_(std::move(connection)),
      display_(connection_->display()),
      memo_(display_, connection_->root(),
            {connection_->atom("WM_STATE"), connection_->atom("_NET_WM_PID"), XA_WM_CLASS,
             connection_->atom("_NET_ACTIVE_WINDOW")}) {}

bool X11Windows::exists(Window window) {
  if (window == None || !connection_->alive()) return false;
  ErrorTrap trap(display_);
  XWindowAttributes attributes;
  const int status = XGetWindowAttributes(display_, window, &attributes);
  return trap.sync() == 0 && status != 0;
}

Window X11Windows::top_level_of(Window window, std::vector<Window>& read_from) {
  const Atom wm_state = connection_->atom("WM_STATE");
  const Atom wm_pid = connection_->atom("_NET_WM_PID");
  const Window root = connection_->root();
  for (Window current = window; current != None && current != root && current != PointerRoot;) {
    read_from.push_back(current);
    if (read_property(display_, current, wm_state) || read_property(display_, current, wm_pid))
      return current;
    const auto parent = parent_of(current);
    if (!parent) break;
    if (*parent == root) return current;  // the frame-less top level itself
    current = *parent;
  }
  return window;
}

std::optional<Window> X11Windows::parent_of(Window window) {
  Window parent_root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  ErrorTrap trap(display_);
  const int status = XQueryTree(display_, window, &parent_root, &parent, &children, &count);
  if (children) XFree(children);
  if (trap.sync() != 0 || status == 0) return std::nullopt;
  return parent;
}

std::optional<ProcessId> X11Windows::pid_of(Window window) {
  if (const auto pid = read_cardinal(display_, window, connection_->atom("_NET_WM_PID"), XA_CARDINAL))
    return static_cast<ProcessId>(*pid);
  // Not every toolkit names its process on its windows (Tk does not): the server knows the client
  // that made the window, and the process of a local one.
  int event_base = 0, error_base = 0;
  if (!XResQueryExtension(display_, &event_base, &error_base)) return std::nullopt;
  XResClientIdSpec query{window, XRES_CLIENT_ID_PID_MASK};
  long count = 0;
  XResClientIdValue* ids = nullptr;
  ErrorTrap trap(display_);
  const int status = XResQueryClientIds(display_, 1, &query, &count, &ids);
  std::optional<ProcessId> pid;
  if (trap.sync() == 0 && status == Success) {
    for (long i = 0; i < count; ++i)
      if (XResGetClientIdType(&ids[i]) == XRES_CLIENT_ID_PID && XResGetClientPid(&ids[i]) > 0)
        pid = static_cast<ProcessId>(XResGetClientPid(&ids[i]));
  }
  if (ids) XResClientIdsDestroy(count, ids);
  return pid;
}

std::optional<FocusMemo::Facts> X11Windows::focus_facts() {
  if (!connection_->alive()) return std::nullopt;
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  if (!connection_->alive() || focus == None || focus == PointerRoot) return std::nullopt;
  memo_.take_events();  // after the reply: every change before it is in
  if (const auto* known = memo_.for_focus(focus)) return *known;
  std::vector<Window> read_from;
  FocusMemo::Facts facts;
  facts.focus = focus;
  facts.top_level = top_level_of(focus, read_from);
  memo_.remember(facts, read_from);
  return facts;
}

std::optional<unsigned long> X11Windows::active_window() {
  if (!memo_.active_window())
    memo_.remember_active_window(
        read_cardinal(display_, connection_->root(), connection_->atom("_NET_ACTIVE_WINDOW"), XA_WINDOW));
  return *memo_.active_window();
}

WindowHandle X11Windows::foreground_window() {
  std::lock_guard guard(mutex_);
  // Keys go where the input focus is. A window manager names the window it activates before the
  // application has taken the focus, and may still name it after the focus went elsewhere: its
  // choice counts once the focus is inside it.
  const auto facts = focus_facts();
  if (!facts || facts->focus == connection_->root()) return 0;
  const auto active = active_window();
  if (!active) return facts->top_level;  // no window manager
  // One that names none (yet) has not settled where the focus goes.
  if (*active == None) return 0;
  if (*active != facts->top_level && holds(*active, facts->focus)) return *active;
  return facts->top_level;
}

bool X11Windows::holds(Window ancestor, Window window) {
  const Window root = connection_->root();
  for (Window current = window; current != None && current != root;) {
    if (current == ancestor) return true;
    const auto parent = parent_of(current);
    if (!parent) return false;
    current = *parent;
  }
  return false;
}

WindowOwner X11Windows::window_owner(WindowHandle window) {
  std::lock_guard guard(mutex_);
  if (!connection_->alive()) return {};
  memo_.take_events();
  if (const auto* known = memo_.for_top_level(window); known && known->process)
    return {*known->process, *known->process};
  if (!exists(window)) return {};
  const ProcessId pid = pid_of(window).value_or(0);
  memo_.note_process(window, pid);
  return {pid, pid};
}

ProcessId X11Windows::current_process_id() {
  return static_cast<ProcessId>(::getpid());
}

std::optional<std::u16string> X11Windows::process_image_path(ProcessId process) {
  if (process == 0) return std::nullopt;
  std::error_code error;
  const auto image = std::filesystem::read_symlink("/proc/" + std::to_string(process) + "/exe", error);
  if (error) return std::nullopt;
  return utf8_to_utf16(image.string());
}

std::optional<std::u16string> X11Windows::window_text(WindowHandle window) {
  std::lock_guard guard(mutex_);
  if (!exists(window)) return std::nullopt;
  const auto utf8_name = read_property(display_, window, connection_->atom("_NET_WM_NAME"));
  if (utf8_name && utf8_name->format == 8) return utf8_to_utf16(as_text(utf8_name->bytes));
  const auto legacy_name = read_property(display_, window, XA_WM_NAME);
  if (legacy_name && legacy_name->format == 8) {
    const std::string text = as_text(legacy_name->bytes);
    return utf8_to_utf16(legacy_name->type == XA_STRING ? latin1_to_utf8(text) : text);
  }
  return std::u16string();
}

// X keeps one input focus for the whole display, so the thread does not narrow the question.
std::optional<FocusWindowInfo> X11Windows::focus_window(ThreadId) {
  std::lock_guard guard(mutex_);
  const auto facts = focus_facts();
  if (!facts) return std::nullopt;
  FocusWindowInfo info{facts->focus, facts->class_name.value_or(u""), 0};
  if (!facts->class_name) {
    // WM_CLASS is "instance\0class\0"; the class names the kind of application.
    if (const auto wm_class = read_property(display_, facts->top_level, XA_WM_CLASS)) {
      const std::string both(wm_class->bytes.begin(), wm_class->bytes.end());
      const auto split = both.find('\0');
      info.class_name = utf8_to_utf16(as_text(std::vector<std::uint8_t>(
          both.begin() + (split == std::string::npos ? 0 : split + 1), both.end())));
    }
    memo_.note_class_name(facts->top_level, info.class_name);
  }
  return info;
}

bool X11Windows::set_foreground_window(WindowHandle window) {
  if (!request_foreground(window)) return false;
  // The window manager and the application take the focus a moment after the request: like an
  // activation that completes at once, this returns once keys go to the window, or gives up.
  const auto deadline = std::chrono::steady_clock::now() + kFocusArrivalWait;
  while (foreground_window() != window && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(kFocusArrivalPoll);
  return true;
}

bool X11Windows::request_foreground(WindowHandle window) {
  std::lock_guard guard(mutex_);
  if (!exists(window)) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = connection_->atom("_NET_ACTIVE_WINDOW");
  event.xclient.format = 32;
  event.xclient.data.l[0] = kSourceIndicationPager;
  event.xclient.data.l[1] = CurrentTime;
  ErrorTrap trap(display_);
  XSendEvent(display_, connection_->root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // Without a window manager nobody answers the message: raise and focus directly.
  XRaiseWindow(display_, window);
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  return trap.sync() == 0;
}

bool X11Windows::bring_window_to_top(WindowHandle window) {
  std::lock_guard guard(mutex_);
  if (!exists(window)) return false;
  ErrorTrap trap(display_);
  XRaiseWindow(display_, window);
  return trap.sync() == 0;
}

// X keeps one keyboard focus for the whole display, so there is no input state to share.
bool X11Windows::attach_thread_input(ThreadId from, ThreadId to, bool) {
  return from != 0 && to != 0;
}

}  // namespace tavrelo::platform::x11
