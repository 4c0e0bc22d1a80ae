#include "setup/tray/tray_menu.h"

#include <string>

#include "keyboard/own_windows.h"
#include "utils/log.h"
#include "utils/threads/quitting.h"
#include "window_model/labels.h"

namespace tavrelo::setup {

namespace {

constexpr std::string_view kTrayMenuLogTarget = "tavrelo_lib::tray";

using MenuHandler = void (*)(const TrayTargets&, std::string_view);

host::TrayItem command_item(std::string_view id, std::string_view text) {
  return host::TrayItem{std::string(id), std::string(text)};
}

// The icon's handlers hand each event to the main thread; once its loop has quit nothing runs.
host::TrayIconOptions tray_icon_options(const TrayTargets& targets, bool expander_ticked,
                                        MenuHandler on_menu) {
  host::TrayIconOptions options;
  options.id = std::string(kTrayIconId);
  options.tooltip = std::string(kTrayTooltip);
  options.menu = tray_menu_items(expander_ticked);
  options.on_menu = [targets, on_menu](const std::string& item) {
    (void)targets.main_thread.run_on_main([targets, on_menu, item] { on_menu(targets, item); });
  };
  options.on_icon = [targets](const host::TrayIconEvent& event) {
    (void)targets.main_thread.run_on_main([targets, event] { handle_tray_icon_event(targets, event); });
  };
  return options;
}

void hide_main_window(const TrayTargets& targets) {
  (void)targets.windows.hide(host::kMainLabel);
  keyboard::focused_own_windows().lost(host::kMainLabel);
  targets.eviction.schedule(host::kMainLabel);
}

void bring_main_window_forward(const TrayTargets& targets) {
  targets.eviction.cancel(host::kMainLabel, "show");
  (void)targets.windows.unminimize(host::kMainLabel);
  (void)targets.windows.show(host::kMainLabel);
  (void)targets.windows.set_focus(host::kMainLabel);
}

}  // namespace

std::vector<host::TrayItem> tray_menu_items(bool expander_ticked) {
  // The text follows the tick, so a tray rebuilt while paused does not claim expansion is on.
  host::TrayItem expander =
      command_item(kToggleExpanderItem, expander_ticked ? kExpanderActiveText : kExpanderPausedText);
  expander.checked = expander_ticked;
  return {command_item(kShowHideItem, kShowHideText), std::move(expander), host::tray_separator(),
          command_item(kQuitItem, kQuitText)};
}

void toggle_main_window(const TrayTargets& targets) {
  if (!targets.windows.exists(host::kMainLabel)) {
    if (Result<bool> recreated = targets.recreate_main_window(); !recreated)
      log::error(kTrayMenuLogTarget, "[TRAY] main window recreation failed: " + recreated.error_text());
    return;
  }
  // A window that went meanwhile reads as hidden, unfocused: it is then brought forward, which
  // fails quietly.
  const std::optional<host::WindowState> main = targets.windows.state(host::kMainLabel);
  const bool in_front = main && main->visible && !main->minimized && main->focused;
  if (in_front) {
    hide_main_window(targets);
  } else {
    bring_main_window_forward(targets);
  }
}

void toggle_expander(const TrayTargets& targets) {
  const bool enabled = !targets.expander_enabled->load();
  targets.expander_enabled->store(enabled);
  // The tick too: the menu flips it on the click, but a menu rebuilt before this ran (a shell
  // restart in between) was made from the state before the click.
  (void)targets.tray.set_text(kToggleExpanderItem,
                              std::string(enabled ? kExpanderActiveText : kExpanderPausedText));
  (void)targets.tray.set_checked(kToggleExpanderItem, enabled);
}

void handle_tray_menu_event(const TrayTargets& targets, std::string_view item) {
  if (item == kShowHideItem) {
    toggle_main_window(targets);
  } else if (item == kToggleExpanderItem) {
    toggle_expander(targets);
  } else if (item == kQuitItem) {
    is_quitting().store(true);
    targets.eviction.cancel_all("quit");
    targets.tray.remove_icon(kTrayIconId);
    targets.exit_program();
  }
}

void handle_rebuilt_tray_menu_event(const TrayTargets& targets, std::string_view item) {
  if (item == kQuitItem) {
    is_quitting().store(true);
    targets.exit_program();
    return;
  }
  handle_tray_menu_event(targets, item);
}

void handle_tray_icon_event(const TrayTargets& targets, const host::TrayIconEvent& event) {
  if (event.kind == host::TrayIconEventKind::click && event.button == host::TrayMouseButton::left &&
      event.state == host::TrayButtonState::up)
    toggle_main_window(targets);
}

Status create_initial_tray(const TrayTargets& targets) {
  return targets.tray.create_icon(tray_icon_options(targets, true, handle_tray_menu_event));
}

Status rebuild_tray(const TrayTargets& targets) {
  targets.tray.remove_icon(kTrayIconId);
  return targets.tray.create_icon(
      tray_icon_options(targets, targets.expander_enabled->load(), handle_rebuilt_tray_menu_event));
}

}  // namespace tavrelo::setup
