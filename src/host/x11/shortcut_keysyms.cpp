#include "host/x11/shortcut_keysyms.h"

#include <charconv>
#include <memory>
#include <utility>

#include "host/desktop/shortcut.h"

namespace tavrelo::host::x11 {

namespace {

constexpr std::pair<std::string_view, KeySym> kNamedKeysyms[] = {
    {"Backquote", XK_grave},
    {"Backslash", XK_backslash},
    {"BracketLeft", XK_bracketleft},
    {"BracketRight", XK_bracketright},
    {"Comma", XK_comma},
    {"Equal", XK_equal},
    {"Minus", XK_minus},
    {"Period", XK_period},
    {"Quote", XK_apostrophe},
    {"Semicolon", XK_semicolon},
    {"Slash", XK_slash},
    {"Space", XK_space},
    {"Enter", XK_Return},
    {"Tab", XK_Tab},
    {"Backspace", XK_BackSpace},
    {"Delete", XK_Delete},
    {"Insert", XK_Insert},
    {"Home", XK_Home},
    {"End", XK_End},
    {"PageUp", XK_Page_Up},
    {"PageDown", XK_Page_Down},
    {"Escape", XK_Escape},
    {"ArrowUp", XK_Up},
    {"ArrowDown", XK_Down},
    {"ArrowLeft", XK_Left},
    {"ArrowRight", XK_Right},
    {"CapsLock", XK_Caps_Lock},
    {"NumLock", XK_Num_Lock},
    {"ScrollLock", XK_Scroll_Lock},
    {"PrintScreen", XK_Print},
    {"Pause", XK_Pause},
    {"NumpadAdd", XK_KP_Add},
    {"NumpadSubtract", XK_KP_Subtract},
    {"NumpadMultiply", XK_KP_Multiply},
    {"NumpadDivide", XK_KP_Divide},
    {"NumpadDecimal", XK_KP_Decimal},
    {"NumpadEnter", XK_KP_Enter},
    {"NumpadEqual", XK_KP_Equal},
    {"MediaPlayPause", XF86XK_AudioPlay},
    {"MediaStop", XF86XK_AudioStop},
    {"MediaTrackNext", XF86XK_AudioNext},
    {"MediaTrackPrevious", XF86XK_AudioPrev},
    {"AudioVolumeUp", XF86XK_AudioRaiseVolume},
    {"AudioVolumeDown", XF86XK_AudioLowerVolume},
    {"AudioVolumeMute", XF86XK_AudioMute},
};

constexpr int kFunctionKeys = 24;

// The single character after `prefix` in `code`, or none.
std::optional<char> suffix_char(std::string_view code, std::string_view prefix) {
  if (code.size() != prefix.size() + 1 || !code.starts_with(prefix)) return std::nullopt;
  return code.back();
}

std::optional<KeySym> function_keysym(std::string_view code) {
  if (code.size() < 2 || code.front() != 'F') return std::nullopt;
  int number = 0;
  const char* end = code.data() + code.size();
  auto [stop, fault] = std::from_chars(code.data() + 1, end, number);
  if (fault != std::errc() || stop != end || number < 1 || number > kFunctionKeys) return std::nullopt;
  return XK_F1 + static_cast<KeySym>(number - 1);
}

// The bit of the modifier that holds any key producing one of `keysyms`; none when no key does.
std::optional<unsigned> mask_of(Display* display, const XModifierKeymap& map,
                                std::initializer_list<KeySym> keysyms) {
  for (int modifier = 0; modifier < 8; ++modifier) {
    for (int slot = 0; slot < map.max_keypermod; ++slot) {
      const KeyCode code = map.modifiermap[modifier * map.max_keypermod + slot];
      if (code == 0) continue;
      for (KeySym keysym : keysyms) {
        if (XkbKeycodeToKeysym(display, code, 0, 0) == keysym) return 1u << modifier;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeySym> shortcut_keysym(std::string_view code) {
  for (const auto& [name, keysym] : kNamedKeysyms) {
    if (name == code) return keysym;
  }
  if (auto letter = suffix_char(code, "Key"); letter && *letter >= 'A' && *letter <= 'Z')
    return XK_a + static_cast<KeySym>(*letter - 'A');
  if (auto digit = suffix_char(code, "Digit"); digit && *digit >= '0' && *digit <= '9')
    return XK_0 + static_cast<KeySym>(*digit - '0');
  if (auto digit = suffix_char(code, "Numpad"); digit && *digit >= '0' && *digit <= '9')
    return XK_KP_0 + static_cast<KeySym>(*digit - '0');
  return function_keysym(code);
}

ModifierMasks read_modifier_masks(Display* display) {
  ModifierMasks masks;
  std::unique_ptr<XModifierKeymap, int (*)(XModifierKeymap*)> map(XGetModifierMapping(display),
                                                                  XFreeModifiermap);
  if (!map) return masks;
  masks.alt = mask_of(display, *map, {XK_Alt_L, XK_Alt_R, XK_Meta_L}).value_or(masks.alt);
  masks.super = mask_of(display, *map, {XK_Super_L, XK_Super_R}).value_or(masks.super);
  masks.num_lock = mask_of(display, *map, {XK_Num_Lock}).value_or(masks.num_lock);
  return masks;
}

unsigned shortcut_state(std::uint8_t modifiers, const ModifierMasks& masks) {
  unsigned state = 0;
  if ((modifiers & modifier::kCtrl) != 0) state |= ControlMask;
  if ((modifiers & modifier::kAlt) != 0) state |= masks.alt;
  if ((modifiers & modifier::kShift) != 0) state |= ShiftMask;
  if ((modifiers & modifier::kSuper) != 0) state |= masks.super;
  return state;
}

unsigned significant_state(unsigned state, const ModifierMasks& masks) {
  return state & (ControlMask | ShiftMask | masks.alt | masks.super);
}

std::array<unsigned, 4> lock_variants(const ModifierMasks& masks) {
  return {0u, static_cast<unsigned>(LockMask), masks.num_lock, LockMask | masks.num_lock};
}

}  // namespace tavrelo::host::x11
