#include "platform/x11/x11_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "platform/unicode.h"
#include "platform/x11/key_positions.h"

namespace tavrelo::platform::x11 {

namespace {

bool down(const KeyStateTable& state, VirtualKey key) {
  return (state[key] & 0x80) != 0;
}

bool any_down(const KeyStateTable& state, VirtualKey generic, VirtualKey left, VirtualKey right) {
  return down(state, generic) || down(state, left) || down(state, right);
}

std::u16string utf16_of(char32_t ch) {
  return utf32_to_utf16(std::u32string_view(&ch, 1));
}

KeyTranslation translation_of(const std::u16string& text) {
  if (text.empty()) return {};
  return {static_cast<int>(text.size()), text};
}

// The split of a comma-separated list, or "" past its end.
std::string list_item(const std::string& list, std::uint32_t index) {
  std::size_t start = 0;
  for (std::uint32_t i = 0; i < index; ++i) {
    start = list.find(',', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  return list.substr(start, list.find(',', start) - start);
}

std::string compose_locale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return "C";
}

}  // namespace

std::optional<char16_t> spacing_accent_of(std::uint32_t keysym) {
  switch (keysym) {
    case XKB_KEY_dead_grave:
      return u'`';
    case XKB_KEY_dead_acute:
      return u'\u00B4';
    case XKB_KEY_dead_circumflex:
      return u'^';
    case XKB_KEY_dead_tilde:
      return u'~';
    case XKB_KEY_dead_macron:
      return u'\u00AF';
    case XKB_KEY_dead_breve:
      return u'\u02D8';
    case XKB_KEY_dead_abovedot:
      return u'\u02D9';
    case XKB_KEY_dead_diaeresis:
      return u'\u00A8';
    case XKB_KEY_dead_abovering:
      return u'\u02DA';
    case XKB_KEY_dead_doubleacute:
      return u'\u02DD';
    case XKB_KEY_dead_caron:
      return u'\u02C7';
    case XKB_KEY_dead_cedilla:
      return u'\u00B8';
    case XKB_KEY_dead_ogonek:
      return u'\u02DB';
    default:
      return std::nullopt;
  }
}

LayoutId layout_id_of(const std::string& name, const std::string& variant) {
  if (name == "us" && variant.empty()) return layout::kUnitedStates;
  if (name == "us" && variant == "intl") return layout::kUnitedStatesInternational;
  // FNV-1a of "name(variant)", kept apart from the fixed ids by its top nibble.
  std::uint32_t hash = 2166136261u;
  for (char ch : name + "(" + variant + ")") {
    hash ^= static_cast<unsigned char>(ch);
    hash *= 16777619u;
  }
  return 0xE0000000u | (hash & 0x0FFFFFFFu);
}

Result<std::unique_ptr<X11Keyboard>> X11Keyboard::open(const std::string& display_name) {
  auto keyboard = std::make_unique<X11Keyboard>(Private{});
  if (auto started = keyboard->start(display_name); !started) return started.error();
  return keyboard;
}

X11Keyboard::~X11Keyboard() {
  xkb_compose_state_unref(compose_);
  xkb_compose_table_unref(compose_table_);
  xkb_state_unref(scratch_);
  xkb_keymap_unref(keymap_);
  xkb_context_unref(context_);
}

Result<void> X11Keyboard::start(const std::string& display_name) {
  auto connection = XConnection::open(display_name);
  if (!connection) return connection.error();
  connection_ = std::move(connection).value();
  Display* display = connection_->get();
  int opcode = 0, error_base = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(display, &opcode, &xkb_event_base_, &error_base, &major, &minor))
    return Error("The X server lacks the XKEYBOARD extension");
  xcb_connection_t* xcb = XGetXCBConnection(display);
  if (!xkb_x11_setup_xkb_extension(xcb, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                   XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
    return Error("The X server lacks the XKEYBOARD extension");
  device_id_ = xkb_x11_get_core_keyboard_device_id(xcb);
  context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (!context_) return Error("Cannot create a keyboard context");
  const unsigned int changes = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
  XkbSelectEvents(display, XkbUseCoreKbd, changes, changes);
  XkbSelectEventDetails(display, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask, XkbGroupStateMask);
  XkbStateRec state{};
  if (XkbGetState(display, XkbUseCoreKbd, &state) == Success) group_ = state.group;
  for (const std::string& locale : {compose_locale(), std::string("C"), std::string("en_US.UTF-8")}) {
    compose_table_ =
        xkb_compose_table_new_from_locale(context_, locale.c_str(), XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (compose_table_) break;
  }
  if (compose_table_) compose_ = xkb_compose_state_new(compose_table_, XKB_COMPOSE_STATE_NO_FLAGS);
  read_rules_names();
  return load_keymap();
}

Result<void> X11Keyboard::load_keymap() {
  xcb_connection_t* xcb = XGetXCBConnection(connection_->get());
  xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context_, xcb, device_id_, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) return Error("Cannot read the keyboard map of the X server");
  xkb_state_unref(scratch_);
  xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  scratch_ = xkb_state_new(keymap_);
  index_keys();
  return {};
}

void X11Keyboard::read_rules_names() {
  Display* display = connection_->get();
  const Atom names = XInternAtom(display, "_XKB_RULES_NAMES", True);
  if (names == None) return;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), names, 0, 1024, False, XA_STRING, &type,
                         &format, &count, &after, &data) != Success ||
      !data)
    return;
  // rules, model, layouts, variants, options: NUL-separated.
  std::vector<std::string> fields;
  std::string field;
  for (unsigned long i = 0; i < count; ++i) {
    if (data[i] == 0) {
      fields.push_back(field);
      field.clear();
    } else {
      field += static_cast<char>(data[i]);
    }
  }
  fields.push_back(field);
  XFree(data);
  if (fields.size() > 2) layouts_ = fields[2];
  if (fields.size() > 3) variants_ = fields[3];
}

std::uint32_t X11Keyboard::mask_of(const char* modifier) const {
  const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap_, modifier);
  return index == XKB_MOD_INVALID ? 0 : (1u << index);
}

void X11Keyboard::index_keys() {
  vk_of_code_.fill(0);
  strokes_.clear();
  const std::uint32_t shift = mask_of(XKB_MOD_NAME_SHIFT);
  const std::uint32_t caps = mask_of(XKB_MOD_NAME_CAPS);
  const xkb_keycode_t last = std::min<xkb_keycode_t>(xkb_keymap_max_keycode(keymap_), 255);
  for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap_); code <= last; ++code) {
    xkb_state_update_mask(scratch_, 0, 0, 0, 0, 0, group_);
    const xkb_keysym_t plain = xkb_state_key_get_one_sym(scratch_, code);
    const auto keycode = static_cast<std::uint8_t>(code);
    if (auto letter = letter_key_of_keysym(plain))
      vk_of_code_[code] = *letter;
    else if (auto position = position_of_keycode(keycode))
      vk_of_code_[code] = position->vk;
    xkb_state_update_mask(scratch_, shift, 0, 0, 0, 0, group_);
    const xkb_keysym_t shifted = xkb_state_key_get_one_sym(scratch_, code);
    xkb_state_update_mask(scratch_, 0, 0, caps, 0, 0, group_);
    const bool flips = plain != shifted && xkb_state_key_get_one_sym(scratch_, code) == shifted;
    if (const char32_t ch = xkb_keysym_to_utf32(plain))
      strokes_.try_emplace(ch, KeyStroke{keycode, false, flips});
    if (const char32_t ch = xkb_keysym_to_utf32(shifted))
      strokes_.try_emplace(ch, KeyStroke{keycode, true, flips});
  }
}

void X11Keyboard::follow_changes() {
  Display* display = connection_->get();
  bool reload = false, regroup = false;
  while (!connection_->lost() && XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != xkb_event_base_) continue;
    const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
    if (xkb.any.xkb_type == XkbStateNotify && static_cast<std::uint32_t>(xkb.state.group) != group_) {
      group_ = static_cast<std::uint32_t>(xkb.state.group);
      regroup = true;
    } else if (xkb.any.xkb_type == XkbNewKeyboardNotify || xkb.any.xkb_type == XkbMapNotify) {
      reload = true;
    }
  }
  if (reload) {
    read_rules_names();
    if (load_keymap()) return;
  }
  if (regroup) index_keys();
}

LayoutId X11Keyboard::layout_of_thread(ThreadId) {
  std::lock_guard guard(mutex_);
  follow_changes();
  const std::string name = list_item(layouts_, group_);
  if (!name.empty()) return layout_id_of(name, list_item(variants_, group_));
  // A keymap loaded without the rules names (by a tool) still names its groups.
  const char* description = xkb_keymap_layout_get_name(keymap_, group_);
  return layout_id_of(description ? description : "", "");
}

std::optional<std::uint8_t> X11Keyboard::keycode_of_vk_locked(VirtualKey key) const {
  if (letter_key_of_keysym(key)) {
    for (std::size_t code = 0; code < vk_of_code_.size(); ++code)
      if (vk_of_code_[code] == key) return static_cast<std::uint8_t>(code);
  }
  return keycode_of_position(key);
}

std::optional<std::uint8_t> X11Keyboard::keycode_of_vk(VirtualKey key) {
  std::lock_guard guard(mutex_);
  follow_changes();
  return keycode_of_vk_locked(key);
}

VirtualKey X11Keyboard::vk_of_keycode(std::uint8_t keycode) {
  std::lock_guard guard(mutex_);
  follow_changes();
  return vk_of_code_[keycode];
}

std::optional<KeyStroke> X11Keyboard::stroke_for_char(char32_t ch) {
  std::lock_guard guard(mutex_);
  follow_changes();
  const auto found = strokes_.find(ch);
  if (found == strokes_.end()) return std::nullopt;
  return found->second;
}

void X11Keyboard::note_recorded_key(std::uint8_t keycode, bool down) {
  std::lock_guard guard(mutex_);
  recording_ = true;
  const bool was_down = recorded_down_[keycode];
  recorded_down_[keycode] = down;
  if (!down || was_down) return;
  for (auto& [lock, toggled] : lock_toggled_)
    if (keycode_of_vk_locked(lock) == keycode) toggled = !toggled;
}

bool X11Keyboard::server_lock_toggled_locked(VirtualKey key) {
  Display* display = connection_->get();
  XkbStateRec state{};
  if (connection_->lost() || XkbGetState(display, XkbUseCoreKbd, &state) != Success) return false;
  const unsigned lock = key == vk::kCapsLock ? LockMask : XkbKeysymToModifiers(display, XK_Num_Lock);
  return (state.locked_mods & lock) != 0;
}

std::int16_t X11Keyboard::key_state(VirtualKey key) {
  std::lock_guard guard(mutex_);
  follow_changes();
  if (connection_->lost()) return 0;
  std::array<char, 32> keys{};
  if (!recording_) XQueryKeymap(connection_->get(), keys.data());
  const auto is_down = [&](VirtualKey code) {
    const auto keycode = keycode_of_vk_locked(code);
    if (!keycode) return false;
    return recording_ ? recorded_down_[*keycode] : (keys[*keycode / 8] & (1 << (*keycode % 8))) != 0;
  };
  bool held = is_down(key);
  if (key == vk::kShift) held = is_down(vk::kLeftShift) || is_down(vk::kRightShift);
  if (key == vk::kControl) held = is_down(vk::kLeftControl) || is_down(vk::kRightControl);
  if (key == vk::kAlt) held = is_down(vk::kLeftAlt) || is_down(vk::kRightAlt);
  bool toggled = false;
  if (key == vk::kCapsLock || key == vk::kNumLock) {
    if (!recording_) {
      toggled = server_lock_toggled_locked(key);
    } else {
      auto known = lock_toggled_.find(key);
      if (known == lock_toggled_.end())
        known = lock_toggled_.emplace(key, server_lock_toggled_locked(key)).first;
      toggled = known->second;
    }
  }
  return static_cast<std::int16_t>((held ? 0xFF80 : 0) | (toggled ? 1 : 0));
}

KeyTranslation X11Keyboard::to_unicode(VirtualKey key, std::uint16_t scan, const KeyStateTable& state,
                                       LayoutId) {
  if (key == vk::kPacket) return {1, std::u16string(1, static_cast<char16_t>(scan))};
  std::lock_guard guard(mutex_);
  follow_changes();
  const auto keycode = keycode_of_vk_locked(key);
  if (!keycode) return {};
  const bool shift = any_down(state, vk::kShift, vk::kLeftShift, vk::kRightShift);
  const bool ctrl = any_down(state, vk::kControl, vk::kLeftControl, vk::kRightControl);
  const bool alt = any_down(state, vk::kAlt, vk::kLeftAlt, vk::kRightAlt);
  const bool caps = (state[vk::kCapsLock] & 0x01) != 0;
  // Ctrl+Alt is how AltGr reaches the program, as on the keyboards the key codes come from.
  const bool alt_gr = ctrl && alt;
  std::uint32_t depressed = shift ? mask_of(XKB_MOD_NAME_SHIFT) : 0;
  if (alt_gr)
    depressed |= mask_of("Mod5");
  else if (ctrl)
    depressed |= mask_of(XKB_MOD_NAME_CTRL);
  xkb_state_update_mask(scratch_, depressed, 0, caps ? mask_of(XKB_MOD_NAME_CAPS) : 0, 0, 0, group_);
  const xkb_keysym_t keysym = xkb_state_key_get_one_sym(scratch_, *keycode);
  const char32_t ch = xkb_state_key_get_utf32(scratch_, *keycode);
  if (ctrl && !alt_gr) return ch ? translation_of(utf16_of(ch)) : KeyTranslation{};
  if (const auto accent = spacing_accent_of(keysym)) {
    if (compose_) {
      xkb_compose_state_reset(compose_);
      xkb_compose_state_feed(compose_, keysym);
    }
    pending_accent_ = accent;
    return {-1, std::u16string(1, *accent)};
  }
  if (!ch) return {};
  const auto accent = std::exchange(pending_accent_, std::nullopt);
  if (!accent) return translation_of(utf16_of(ch));
  if (compose_ && xkb_compose_state_feed(compose_, keysym) == XKB_COMPOSE_FEED_ACCEPTED &&
      xkb_compose_state_get_status(compose_) == XKB_COMPOSE_COMPOSED) {
    const char32_t composed = xkb_keysym_to_utf32(xkb_compose_state_get_one_sym(compose_));
    xkb_compose_state_reset(compose_);
    if (composed) return translation_of(utf16_of(composed));
  }
  if (compose_) xkb_compose_state_reset(compose_);
  // A pair that does not compose types both, as the accent key pressed twice would.
  return translation_of(std::u16string(1, *accent) + utf16_of(ch));
}

std::uint16_t X11Keyboard::scan_code(VirtualKey key, LayoutId) {
  std::lock_guard guard(mutex_);
  follow_changes();
  const auto keycode = keycode_of_vk_locked(key);
  if (!keycode) return 0;
  const auto position = position_of_keycode(*keycode);
  return position ? position->scan : 0;
}

std::optional<KeyCombo> X11Keyboard::key_for_char(char32_t ch, LayoutId) {
  const auto stroke = stroke_for_char(ch);
  if (!stroke) return std::nullopt;
  const VirtualKey key = vk_of_keycode(stroke->keycode);
  if (key == 0) return std::nullopt;
  return KeyCombo{key, stroke->shift, false};
}

}  // namespace tavrelo::platform::x11
