#include "popups/speech_overlay_window.h"

#include "popups/popup_windows.h"

namespace tavrelo::magic_menu {

namespace {

constexpr PopupWindowKind kKind = PopupWindowKind::speech_overlay;

std::string_view speech_label() {
  return window_spec(kKind).label;
}

void show_and_focus(host::WindowRegistry& windows) {
  (void)windows.show(speech_label());
  (void)windows.set_focus(speech_label());
}

}  // namespace

Status show_speech_overlay_window(host::WindowRegistry& windows, bool as_popup) {
  if (!as_popup) {
    (void)windows.set_size(speech_label(), kSpeechStripSize);
    return position_bottom_center(windows, speech_label());
  }
  (void)windows.set_size(speech_label(), kSpeechPopupSize);
  show_and_focus(windows);
  return windows.center(speech_label());
}

void open_speech_overlay_popup(host::WindowRegistry& windows) {
  if (!get_or_create_popup_window(windows, kKind)) return;
  (void)show_speech_overlay_window(windows, true);
  show_and_focus(windows);
}

}  // namespace tavrelo::magic_menu
