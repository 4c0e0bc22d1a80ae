#include "platform/x11/focus_memo.h"

#include <algorithm>

#include "platform/x11/x11_connection.h"

namespace tavrelo::platform::x11 {

namespace {
constexpr long kWatchedEvents = StructureNotifyMask | PropertyChangeMask;
}  // namespace

FocusMemo::FocusMemo(Display* display, Window root, Atoms atoms)
    : display_(display), root_(root), atoms_(atoms) {
  XSelectInput(display_, root_, PropertyChangeMask);
}

void FocusMemo::take_events() {
  XEventsQueued(display_, QueuedAfterReading);
  while (XEventsQueued(display_, QueuedAlready) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    switch (event.type) {
      case DestroyNotify:
        if (watched(event.xdestroywindow.window)) forget_focus();
        break;
      case ReparentNotify:
        if (watched(event.xreparent.window)) forget_focus();
        break;
      case PropertyNotify: {
        const XPropertyEvent& change = event.xproperty;
        if (change.window == root_) {
          if (change.atom == atoms_.active_window) active_window_.reset();
        } else if (watched(change.window) && (change.atom == atoms_.wm_state || change.atom == atoms_.wm_pid ||
                                              change.atom == atoms_.wm_class)) {
          forget_focus();
        }
        break;
      }
      default:
        break;  // moves, maps and the like change none of the facts
    }
  }
}

const FocusMemo::Facts* FocusMemo::for_focus(Window focus) const {
  return facts_ && facts_->focus == focus ? &*facts_ : nullptr;
}

const FocusMemo::Facts* FocusMemo::for_top_level(Window window) const {
  return facts_ && facts_->top_level == window ? &*facts_ : nullptr;
}

FocusMemo::Facts* FocusMemo::mutable_for_top_level(Window window) {
  return facts_ && facts_->top_level == window ? &*facts_ : nullptr;
}

void FocusMemo::remember(const Facts& facts, const std::vector<Window>& read_from) {
  // A change between the reads and the watch goes unheard: the focus moves on from a window that
  // is destroyed, and reparenting happens as a window is mapped, before it can take the focus.
  if (watch(read_from))
    facts_ = facts;
  else
    forget_focus();
}

void FocusMemo::note_process(Window top_level, ProcessId process) {
  if (Facts* facts = mutable_for_top_level(top_level)) facts->process = process;
}

void FocusMemo::note_class_name(Window top_level, const std::u16string& class_name) {
  if (Facts* facts = mutable_for_top_level(top_level)) facts->class_name = class_name;
}

void FocusMemo::forget_focus() {
  facts_.reset();
}

bool FocusMemo::watch(const std::vector<Window>& windows) {
  {
    ErrorTrap unwatching(display_);  // a window that is gone needs no unwatching
    for (Window window : watched_)
      if (std::find(windows.begin(), windows.end(), window) == windows.end())
        XSelectInput(display_, window, NoEventMask);
  }
  watched_ = windows;
  ErrorTrap watching(display_);
  for (Window window : windows) XSelectInput(display_, window, kWatchedEvents);
  return watching.sync() == 0;
}

bool FocusMemo::watched(Window window) const {
  return std::find(watched_.begin(), watched_.end(), window) != watched_.end();
}

}  // namespace tavrelo::platform::x11
