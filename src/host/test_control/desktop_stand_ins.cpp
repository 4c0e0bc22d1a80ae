#include "host/test_control/desktop_stand_ins.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/sim/sim_desktop.h"
#include "platform/unicode.h"

namespace tavrelo::host {

struct DesktopStandIns::State {
  State(WindowRegistry& windows, platform::sim::SimDesktop& desktop) : windows(windows), desktop(desktop) {}

  // Brings the label's stand-in in line with the window.
  void follow(const std::string& label) {
    const std::optional<WindowState> window = windows.state(label);
    platform::WindowHandle handle = 0;
    {
      std::lock_guard lock(mutex);
      auto found = handles.find(label);
      if (!window) {
        if (found == handles.end()) return;
        handle = found->second;
        handles.erase(found);
      } else if (found != handles.end()) {
        handle = found->second;
      } else {
        handle = desktop.open_program_window(platform::utf8_to_utf16(window->title));
        handles.emplace(label, handle);
      }
    }
    if (!window) {
      desktop.close_window(handle);
    } else if (window->visible && !window->minimized) {
      desktop.show_program_window(handle, window->focused);
    } else {
      desktop.hide_program_window(handle);
    }
  }

  // Another window came to the front of the desktop.
  void front_changed(platform::WindowHandle front) {
    std::optional<std::string> ours;
    {
      std::lock_guard lock(mutex);
      for (const auto& [label, handle] : handles) {
        if (handle == front) ours = label;
      }
    }
    if (ours) {
      (void)windows.set_focus(*ours);
    } else {
      windows.clear_focus();
    }
  }

  WindowRegistry& windows;
  platform::sim::SimDesktop& desktop;
  mutable std::mutex mutex;  // guards `handles`; never held while calling out
  std::map<std::string, platform::WindowHandle, std::less<>> handles;
};

DesktopStandIns::DesktopStandIns(WindowRegistry& windows, platform::sim::SimDesktop& desktop)
    : state_(std::make_shared<State>(windows, desktop)) {
  // The listeners may still be running on another thread as this object goes: they reach the
  // state only while it lives.
  const std::weak_ptr<State> weak = state_;
  changes_ = windows.add_change_listener([weak](const std::string& label) {
    if (auto state = weak.lock()) state->follow(label);
  });
  desktop.on_foreground_change([weak](platform::WindowHandle front) {
    if (auto state = weak.lock()) state->front_changed(front);
  });
  for (const std::string& label : windows.labels()) state_->follow(label);
}

DesktopStandIns::~DesktopStandIns() {
  state_->desktop.on_foreground_change({});
  state_->windows.remove_change_listener(changes_);
}

std::optional<platform::WindowHandle> DesktopStandIns::native_handle(std::string_view label) const {
  std::lock_guard lock(state_->mutex);
  auto found = state_->handles.find(label);
  if (found == state_->handles.end()) return std::nullopt;
  return found->second;
}

}  // namespace tavrelo::host
