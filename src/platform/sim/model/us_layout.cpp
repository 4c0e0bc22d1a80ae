#include "platform/sim/model/us_layout.h"

#include <array>
#include <string_view>

namespace tavrelo::platform::sim {

namespace {

constexpr char16_t kAcuteDeadKeyAccent = u'\'';

struct SymbolKey {
  VirtualKey vk;
  char normal;
  char shifted;
};

constexpr std::array<SymbolKey, 22> kSymbolKeys{{
    {vk::digit(1), '1', '!'},        {vk::digit(2), '2', '@'},         {vk::digit(3), '3', '#'},
    {vk::digit(4), '4', '$'},        {vk::digit(5), '5', '%'},         {vk::digit(6), '6', '^'},
    {vk::digit(7), '7', '&'},        {vk::digit(8), '8', '*'},         {vk::digit(9), '9', '('},
    {vk::digit(0), '0', ')'},        {vk::kOemMinus, '-', '_'},        {vk::kOemPlus, '=', '+'},
    {vk::kOemOpenBracket, '[', '{'}, {vk::kOemCloseBracket, ']', '}'}, {vk::kOemBackslash, '\\', '|'},
    {vk::kOemSemicolon, ';', ':'},   {vk::kOemQuote, '\'', '"'},       {vk::kOemBacktick, '`', '~'},
    {vk::kOemComma, ',', '<'},       {vk::kOemPeriod, '.', '>'},       {vk::kOemSlash, '/', '?'},
    {vk::kSpace, ' ', ' '},
}};

constexpr std::string_view kQwertyRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
constexpr std::uint16_t kQwertyRowScan[] = {0x10, 0x1E, 0x2C};

bool down(const KeyStateTable& state, VirtualKey key) {
  return (state[key] & 0x80) != 0;
}

bool any_down(const KeyStateTable& state, VirtualKey generic, VirtualKey left, VirtualKey right) {
  return down(state, generic) || down(state, left) || down(state, right);
}

bool is_letter(VirtualKey key) {
  return key >= vk::kA && key <= vk::letter('Z');
}

// Ctrl with a key gives the control characters an editor would see.
std::optional<char16_t> control_character(VirtualKey key) {
  if (is_letter(key)) return static_cast<char16_t>(key - vk::kA + 1);
  switch (key) {
    case vk::kOemOpenBracket:
      return u'\x1B';
    case vk::kOemBackslash:
      return u'\x1C';
    case vk::kOemCloseBracket:
      return u'\x1D';
    default:
      return std::nullopt;
  }
}

std::optional<char16_t> numpad_character(VirtualKey key) {
  if (key >= vk::kNumpad0 && key <= vk::kNumpad0 + 9)
    return static_cast<char16_t>(u'0' + (key - vk::kNumpad0));
  switch (key) {
    case vk::kMultiply:
      return u'*';
    case vk::kAdd:
      return u'+';
    case vk::kSubtract:
      return u'-';
    case vk::kDecimal:
      return u'.';
    case vk::kDivide:
      return u'/';
    default:
      return std::nullopt;
  }
}

std::optional<char16_t> plain_character(VirtualKey key, bool shift, bool caps) {
  if (is_letter(key)) return static_cast<char16_t>((shift != caps) ? key : key + 32);
  for (const auto& symbol : kSymbolKeys)
    if (symbol.vk == key) return static_cast<char16_t>(shift ? symbol.shifted : symbol.normal);
  if (auto numpad = numpad_character(key)) return numpad;
  switch (key) {
    case vk::kBackspace:
      return u'\b';
    case vk::kTab:
      return u'\t';
    case vk::kEnter:
      return u'\r';
    case vk::kEscape:
      return u'\x1B';
    default:
      return std::nullopt;
  }
}

bool is_dead_key(VirtualKey key, bool shift, LayoutId layout) {
  return layout == layout::kUnitedStatesInternational && key == vk::kOemQuote && !shift;
}

// Acute accents over the letters the International layout composes.
constexpr std::array<std::pair<char32_t, char32_t>, 12> kAcute{{
    {U'a', U'á'},
    {U'e', U'é'},
    {U'i', U'í'},
    {U'o', U'ó'},
    {U'u', U'ú'},
    {U'y', U'ý'},
    {U'A', U'Á'},
    {U'E', U'É'},
    {U'I', U'Í'},
    {U'O', U'Ó'},
    {U'U', U'Ú'},
    {U'Y', U'Ý'},
}};

}  // namespace

KeyTranslation translate_key(VirtualKey key, std::uint16_t scan, const KeyStateTable& state,
                             LayoutId layout) {
  if (key == vk::kPacket) return {1, std::u16string(1, static_cast<char16_t>(scan))};
  const bool shift = any_down(state, vk::kShift, vk::kLeftShift, vk::kRightShift);
  const bool ctrl = any_down(state, vk::kControl, vk::kLeftControl, vk::kRightControl);
  const bool alt = any_down(state, vk::kAlt, vk::kLeftAlt, vk::kRightAlt);
  const bool caps = (state[vk::kCapsLock] & 0x01) != 0;
  if (ctrl && alt) return {};  // no AltGr characters on these layouts
  if (ctrl) {
    if (auto control = control_character(key)) return {1, std::u16string(1, *control)};
    if (key == vk::kBackspace) return {1, u"\x7F"};
    if (key == vk::kEnter) return {1, u"\n"};
    return {};
  }
  if (is_dead_key(key, shift, layout)) return {-1, std::u16string(1, kAcuteDeadKeyAccent)};
  if (auto character = plain_character(key, shift, caps)) return {1, std::u16string(1, *character)};
  return {};
}

std::uint16_t scan_code_of(VirtualKey key) {
  for (int row = 0; row < 3; ++row) {
    const auto column = kQwertyRows[row].find(static_cast<char>(key));
    if (is_letter(key) && column != std::string_view::npos)
      return static_cast<std::uint16_t>(kQwertyRowScan[row] + column);
  }
  if (key >= vk::digit(1) && key <= vk::digit(9))
    return static_cast<std::uint16_t>(0x02 + key - vk::digit(1));
  if (key >= vk::kF1 && key <= vk::kF1 + 9) return static_cast<std::uint16_t>(0x3B + key - vk::kF1);
  switch (key) {
    case vk::digit(0):
      return 0x0B;
    case vk::kEscape:
      return 0x01;
    case vk::kOemMinus:
      return 0x0C;
    case vk::kOemPlus:
      return 0x0D;
    case vk::kBackspace:
      return 0x0E;
    case vk::kTab:
      return 0x0F;
    case vk::kOemOpenBracket:
      return 0x1A;
    case vk::kOemCloseBracket:
      return 0x1B;
    case vk::kEnter:
      return 0x1C;
    case vk::kControl:
    case vk::kLeftControl:
    case vk::kRightControl:
      return 0x1D;
    case vk::kOemSemicolon:
      return 0x27;
    case vk::kOemQuote:
      return 0x28;
    case vk::kOemBacktick:
      return 0x29;
    case vk::kShift:
    case vk::kLeftShift:
      return 0x2A;
    case vk::kOemBackslash:
      return 0x2B;
    case vk::kOemComma:
      return 0x33;
    case vk::kOemPeriod:
      return 0x34;
    case vk::kOemSlash:
      return 0x35;
    case vk::kRightShift:
      return 0x36;
    case vk::kAlt:
    case vk::kLeftAlt:
    case vk::kRightAlt:
      return 0x38;
    case vk::kSpace:
      return 0x39;
    case vk::kCapsLock:
      return 0x3A;
    case vk::kNumLock:
      return 0x45;
    case vk::kScrollLock:
      return 0x46;
    case vk::kHome:
      return 0x47;
    case vk::kUp:
      return 0x48;
    case vk::kPageUp:
      return 0x49;
    case vk::kLeft:
      return 0x4B;
    case vk::kRight:
      return 0x4D;
    case vk::kEnd:
      return 0x4F;
    case vk::kDown:
      return 0x50;
    case vk::kPageDown:
      return 0x51;
    case vk::kInsert:
      return 0x52;
    case vk::kDelete:
      return 0x53;
    case vk::function_key(11):
      return 0x57;
    case vk::function_key(12):
      return 0x58;
    case vk::kLeftWin:
      return 0x5B;
    case vk::kRightWin:
      return 0x5C;
    case vk::kApps:
      return 0x5D;
    default:
      return 0;
  }
}

bool is_extended_key(VirtualKey key) {
  switch (key) {
    case vk::kPageUp:
    case vk::kPageDown:
    case vk::kEnd:
    case vk::kHome:
    case vk::kLeft:
    case vk::kUp:
    case vk::kRight:
    case vk::kDown:
    case vk::kInsert:
    case vk::kDelete:
    case vk::kLeftWin:
    case vk::kRightWin:
    case vk::kApps:
    case vk::kNumLock:
    case vk::kRightControl:
    case vk::kRightAlt:
    case vk::kDivide:
      return true;
    default:
      return false;
  }
}

std::optional<KeyCombo> key_for_char(char32_t ch, LayoutId layout) {
  if (ch >= U'a' && ch <= U'z') return KeyCombo{static_cast<VirtualKey>(ch - 32), false, false};
  if (ch >= U'A' && ch <= U'Z') return KeyCombo{static_cast<VirtualKey>(ch), true, false};
  for (const auto& symbol : kSymbolKeys) {
    for (bool shift : {false, true}) {
      if (static_cast<char32_t>(shift ? symbol.shifted : symbol.normal) == ch)
        return KeyCombo{symbol.vk, shift, is_dead_key(symbol.vk, shift, layout)};
    }
  }
  return std::nullopt;
}

std::optional<char32_t> compose_accent(char16_t accent, char32_t base) {
  if (accent != kAcuteDeadKeyAccent) return std::nullopt;
  for (const auto& [letter, accented] : kAcute)
    if (letter == base) return accented;
  return std::nullopt;
}

std::optional<char32_t> accent_base(char32_t composed, LayoutId layout) {
  if (layout != layout::kUnitedStatesInternational) return std::nullopt;
  for (const auto& [letter, accented] : kAcute)
    if (accented == composed) return letter;
  return std::nullopt;
}

}  // namespace tavrelo::platform::sim
