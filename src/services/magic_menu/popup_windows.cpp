#include "services/magic_menu/popup_windows.h"

#include <array>
#include <string>

namespace tavrelo::magic_menu {

namespace {

// In the order of the kinds.
constexpr std::array<WindowSpec, 9> kSpecs{{
    {"magic-menu", "Tavrelo Magic Menu", {600, 420}},
    {"clipboard-menu", "Tavrelo Clipboard Menu", {600, 420}},
    {"ai-creator-menu", "AI Snippet Creator", {600, 420}},
    {"input-modal", "Tavrelo Input", {600, 420}},
    {"downloads-menu", "Tavrelo Downloads", {600, 420}},
    {"mfa-menu", "Tavrelo MFA", {600, 420}},
    {"tasks-menu", "Tavrelo Tasks", {600, 420}},
    {"speech-overlay", "Tavrelo Dictation", {520, 320}},
    {"ghost-text-overlay", "Tavrelo Ghost Text", {480, 64}},
}};

}  // namespace

const WindowSpec& window_spec(PopupWindowKind kind) {
  return kSpecs[static_cast<std::size_t>(kind)];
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
