#include "services/magic_menu/popup_windows.h"

#include <string>

namespace tavrelo::magic_menu {

namespace {

constexpr WindowSpec kInputModal{"input-modal", "Tavrelo Input", {600, 420}};

}  // namespace

const WindowSpec& window_spec(PopupWindowKind kind) {
  switch (kind) {
    case PopupWindowKind::input_modal:
      break;
  }
  return kInputModal;
}

host::WindowOptions popup_window_options(PopupWindowKind kind) {
  const WindowSpec& spec = window_spec(kind);
  host::WindowOptions options;
  options.label = std::string(spec.label);
  options.url = "/?window=" + std::string(spec.label);
  options.title = std::string(spec.title);
  options.inner_size = spec.inner_size;
  options.visible = false;
  options.focus = false;
  options.decorations = false;
  options.resizable = false;
  options.shadow = false;
  options.transparent = true;
  options.always_on_top = true;
  options.skip_taskbar = true;
  return options;
}

Result<bool> get_or_create_popup_window(host::WindowRegistry& windows, PopupWindowKind kind) {
  const WindowSpec& spec = window_spec(kind);
  if (windows.exists(spec.label)) return false;
  if (auto created = windows.create(popup_window_options(kind)); !created)
    return Error("Failed to create " + std::string(spec.label) + " window: " + created.error_text());
  return true;
}

}  // namespace tavrelo::magic_menu
