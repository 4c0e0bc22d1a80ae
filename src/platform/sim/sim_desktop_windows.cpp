#include "platform/sim/sim_desktop.h"
#include "platform/queues/thread_ids.h"

// Applications' and the program's windows, and which of them is in front.
namespace tavrelo::platform::sim {

namespace {

// A window leaves the front: the last active other visible window takes its place.
void pass_the_front_on(DesktopCore& core, WindowHandle leaving) {
  if (core.foreground == leaving) core.set_foreground(core.last_active_other(leaving));
}

}  // namespace

AppInfo SimDesktop::create_app(AppSetup setup) {
  if (setup.exe_path.empty()) setup.exe_path = "C:\\Program Files\\Apps\\" + setup.exe_name;
  WindowHandle before = 0;
  AppInfo info;
  {
    std::lock_guard guard(core_.mutex);
    SimApp app;
    app.info.window = core_.next_window;
    core_.next_window += 0x10;
    app.info.pid = setup.own_process ? core_.own_pid : core_.next_pid++;
    app.info.thread = allocate_thread_id();
    app.setup = std::move(setup);
    info = app.info;
    core_.apps.emplace(info.window, std::move(app));
    before = core_.foreground;
    core_.set_foreground(info.window);
  }
  announce_foreground(core_, before);
  return info;
}

bool SimDesktop::focus(WindowHandle window) {
  WindowHandle before = 0;
  {
    std::lock_guard guard(core_.mutex);
    const SimApp* app = core_.app(window);
    if (!app || !app->visible) return false;
    before = core_.foreground;
    core_.set_foreground(window);
  }
  announce_foreground(core_, before);
  return true;
}

bool SimDesktop::close_window(WindowHandle window) {
  WindowHandle before = 0;
  {
    std::lock_guard guard(core_.mutex);
    if (!core_.app(window)) return false;
    before = core_.foreground;
    pass_the_front_on(core_, window);
    core_.apps.erase(window);
  }
  announce_foreground(core_, before);
  return true;
}

std::optional<AppInfo> SimDesktop::focused_app() {
  std::lock_guard guard(core_.mutex);
  const SimApp* app = core_.foreground_app();
  if (!app) return std::nullopt;
  return app->info;
}

std::optional<AppInfo> SimDesktop::last_active_app() {
  std::lock_guard guard(core_.mutex);
  const SimApp* latest = nullptr;
  for (const auto& [window, app] : core_.apps) {
    if (app.setup.program_page || app.activated == 0) continue;
    if (!latest || app.activated > latest->activated) latest = &app;
  }
  if (!latest) return std::nullopt;
  return latest->info;
}

WindowHandle SimDesktop::open_program_window(std::u16string title) {
  std::lock_guard guard(core_.mutex);
  SimApp window;
  window.info.window = core_.next_window;
  core_.next_window += 0x10;
  window.info.pid = core_.own_pid;
  window.info.thread = allocate_thread_id();
  window.setup.exe_name = "tavrelo.exe";
  window.setup.exe_path = core_.own_exe_path;
  window.setup.title = std::move(title);
  window.setup.own_process = true;
  window.setup.program_page = true;
  window.setup.text_automation = false;
  window.setup.focus_class.reset();
  window.visible = false;
  const WindowHandle handle = window.info.window;
  core_.apps.emplace(handle, std::move(window));
  return handle;
}

void SimDesktop::show_program_window(WindowHandle window, bool activate) {
  WindowHandle before = 0;
  {
    std::lock_guard guard(core_.mutex);
    SimApp* shown = core_.app(window);
    if (!shown) return;
    shown->visible = true;
    before = core_.foreground;
    if (activate) core_.set_foreground(window);
  }
  announce_foreground(core_, before);
}

void SimDesktop::hide_program_window(WindowHandle window) {
  WindowHandle before = 0;
  {
    std::lock_guard guard(core_.mutex);
    SimApp* hidden = core_.app(window);
    if (!hidden) return;
    hidden->visible = false;
    before = core_.foreground;
    pass_the_front_on(core_, window);
  }
  announce_foreground(core_, before);
}

void SimDesktop::on_foreground_change(std::function<void(WindowHandle)> listener) {
  std::lock_guard guard(core_.mutex);
  core_.foreground_listener =
      listener ? std::make_shared<const std::function<void(WindowHandle)>>(std::move(listener)) : nullptr;
}

}  // namespace tavrelo::platform::sim
