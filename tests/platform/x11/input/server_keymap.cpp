#include "platform/x11/input/server_keymap.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include "platform/x11/xlib.h"

namespace tavrelo::testing {

std::vector<unsigned long> server_keymap() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return {};
  int min_keycode = 0, max_keycode = 0, per_keycode = 0;
  XDisplayKeycodes(display, &min_keycode, &max_keycode);
  KeySym* syms = XGetKeyboardMapping(display, static_cast<KeyCode>(min_keycode),
                                     max_keycode - min_keycode + 1, &per_keycode);
  std::vector<unsigned long> copy(syms, syms + (max_keycode - min_keycode + 1) * per_keycode);
  XFree(syms);
  XCloseDisplay(display);
  return copy;
}

ScopedKeyMapping::ScopedKeyMapping(const std::string& keysym_of_key,
                                   const std::vector<std::string>& keysyms) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  display_ = display;
  const KeyCode keycode = XKeysymToKeycode(display, XStringToKeysym(keysym_of_key.c_str()));
  if (keycode == 0) return;
  int per_keycode = 0;
  KeySym* original = XGetKeyboardMapping(display, keycode, 1, &per_keycode);
  saved_.assign(original, original + per_keycode);
  XFree(original);
  std::vector<KeySym> changed(saved_.size(), NoSymbol);
  for (std::size_t i = 0; i < keysyms.size() && i < changed.size(); ++i)
    changed[i] = XStringToKeysym(keysyms[i].c_str());
  XChangeKeyboardMapping(display, keycode, per_keycode, changed.data(), 1);
  XSync(display, False);
  keycode_ = keycode;
}

ScopedKeyMapping::~ScopedKeyMapping() {
  auto* display = static_cast<Display*>(display_);
  if (!display) return;
  if (keycode_ != 0) {
    std::vector<KeySym> saved(saved_.begin(), saved_.end());
    XChangeKeyboardMapping(display, static_cast<int>(keycode_), static_cast<int>(saved.size()), saved.data(),
                           1);
    XSync(display, False);
  }
  XCloseDisplay(display);
}

ScopedServerLayouts::ScopedServerLayouts(const std::string& symbols, int group) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  display_ = display;
  if (!load(display, symbols)) return;
  applied_ = XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(group)) == True;
  XSync(display, False);
}

ScopedServerLayouts::~ScopedServerLayouts() {
  auto* display = static_cast<Display*>(display_);
  if (!display) return;
  XkbLockGroup(display, XkbUseCoreKbd, 0);
  load(display, "pc+us+inet(evdev)");
  XSync(display, False);
  XCloseDisplay(display);
}

bool ScopedServerLayouts::load(void* opaque, const std::string& symbols) {
  auto* display = static_cast<Display*>(opaque);
  XkbComponentNamesRec names{};
  std::string keycodes = "evdev", types = "complete", compat = "complete", symbols_copy = symbols;
  names.keycodes = keycodes.data();
  names.types = types.data();
  names.compat = compat.data();
  names.symbols = symbols_copy.data();
  XkbDescPtr loaded = XkbGetKeyboardByName(display, XkbUseCoreKbd, &names, XkbGBN_AllComponentsMask,
                                           XkbGBN_AllComponentsMask, True);
  if (!loaded) return false;
  XkbFreeKeyboard(loaded, XkbAllComponentsMask, True);
  return true;
}

}  // namespace tavrelo::testing
