#include "host/desktop/key_names.h"

#include <array>
#include <cctype>
#include <deque>
#include <string>
#include <unordered_map>

namespace tavrelo::host {

namespace {

struct NamedKey {
  std::string_view code;
  std::string_view display;
  std::array<std::string_view, 3> aliases;  // upper-case; empty entries unused
};

// Keys that are not letters, digits, function keys or numpad digits.
constexpr NamedKey kNamedKeys[] = {
    {"Backquote", "`", {"`", "BACKQUOTE"}},
    {"Backslash", "\\", {"\\", "BACKSLASH"}},
    {"BracketLeft", "[", {"[", "BRACKETLEFT"}},
    {"BracketRight", "]", {"]", "BRACKETRIGHT"}},
    {"Comma", ",", {",", "COMMA"}},
    {"Equal", "=", {"=", "EQUAL"}},
    {"Minus", "-", {"-", "MINUS"}},
    {"Period", ".", {".", "PERIOD"}},
    {"Quote", "'", {"'", "QUOTE"}},
    {"Semicolon", ";", {";", "SEMICOLON"}},
    {"Slash", "/", {"/", "SLASH"}},
    {"Space", "Space", {"SPACE"}},
    {"Enter", "Enter", {"ENTER", "RETURN"}},
    {"Tab", "Tab", {"TAB"}},
    {"Backspace", "Backspace", {"BACKSPACE"}},
    {"Delete", "Delete", {"DELETE", "DEL"}},
    {"Insert", "Insert", {"INSERT"}},
    {"Home", "Home", {"HOME"}},
    {"End", "End", {"END"}},
    {"PageUp", "PageUp", {"PAGEUP"}},
    {"PageDown", "PageDown", {"PAGEDOWN"}},
    {"Escape", "Esc", {"ESC", "ESCAPE"}},
    {"ArrowUp", "Up", {"UP", "ARROWUP"}},
    {"ArrowDown", "Down", {"DOWN", "ARROWDOWN"}},
    {"ArrowLeft", "Left", {"LEFT", "ARROWLEFT"}},
    {"ArrowRight", "Right", {"RIGHT", "ARROWRIGHT"}},
    {"CapsLock", "CapsLock", {"CAPSLOCK"}},
    {"NumLock", "NumLock", {"NUMLOCK"}},
    {"ScrollLock", "ScrollLock", {"SCROLLLOCK"}},
    {"PrintScreen", "PrintScreen", {"PRINTSCREEN"}},
    {"Pause", "Pause", {"PAUSE"}},
    {"NumpadAdd", "NumAdd", {"NUMADD", "NUMPADADD"}},
    {"NumpadSubtract", "NumSubtract", {"NUMSUBTRACT", "NUMPADSUBTRACT"}},
    {"NumpadMultiply", "NumMultiply", {"NUMMULTIPLY", "NUMPADMULTIPLY"}},
    {"NumpadDivide", "NumDivide", {"NUMDIVIDE", "NUMPADDIVIDE"}},
    {"NumpadDecimal", "NumDecimal", {"NUMDECIMAL", "NUMPADDECIMAL"}},
    {"NumpadEnter", "NumEnter", {"NUMENTER", "NUMPADENTER"}},
    {"NumpadEqual", "NumEqual", {"NUMEQUAL", "NUMPADEQUAL"}},
    {"MediaPlayPause", "MediaPlayPause", {"MEDIAPLAYPAUSE"}},
    {"MediaStop", "MediaStop", {"MEDIASTOP"}},
    {"MediaTrackNext", "MediaTrackNext", {"MEDIATRACKNEXT", "MEDIANEXTTRACK"}},
    {"MediaTrackPrevious", "MediaTrackPrevious", {"MEDIATRACKPREVIOUS", "MEDIAPREVIOUSTRACK"}},
    {"AudioVolumeUp", "VolumeUp", {"VOLUMEUP", "AUDIOVOLUMEUP"}},
    {"AudioVolumeDown", "VolumeDown", {"VOLUMEDOWN", "AUDIOVOLUMEDOWN"}},
    {"AudioVolumeMute", "VolumeMute", {"VOLUMEMUTE", "AUDIOVOLUMEMUTE"}},
};

constexpr int kFunctionKeys = 24;

// Generated names (letters, digits, F-keys, numpad digits) need storage that outlives the map.
class KeyTable {
 public:
  KeyTable() {
    for (const NamedKey& key : kNamedKeys) {
      for (std::string_view alias : key.aliases) {
        if (!alias.empty()) keys_.emplace(std::string(alias), KeyName{key.code, key.display});
      }
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      std::string_view display = intern(std::string(1, letter));
      std::string_view code = intern("Key" + std::string(1, letter));
      add({code, display}, {std::string(display), "KEY" + std::string(display)});
    }
    for (char digit = '0'; digit <= '9'; ++digit) {
      std::string_view display = intern(std::string(1, digit));
      std::string_view code = intern("Digit" + std::string(display));
      add({code, display}, {std::string(display), "DIGIT" + std::string(display)});
      std::string_view num_display = intern("Num" + std::string(display));
      std::string_view num_code = intern("Numpad" + std::string(display));
      add({num_code, num_display}, {"NUM" + std::string(display), "NUMPAD" + std::string(display)});
    }
    for (int number = 1; number <= kFunctionKeys; ++number) {
      std::string_view name = intern("F" + std::to_string(number));
      add({name, name}, {std::string(name)});
    }
  }

  std::optional<KeyName> find(const std::string& upper_name) const {
    auto it = keys_.find(upper_name);
    if (it == keys_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::string_view intern(std::string text) { return storage_.emplace_back(std::move(text)); }

  void add(KeyName key, std::initializer_list<std::string> aliases) {
    for (const std::string& alias : aliases) keys_.emplace(alias, key);
  }

  std::deque<std::string> storage_;  // a deque never moves its elements
  std::unordered_map<std::string, KeyName> keys_;
};

}  // namespace

std::optional<KeyName> find_key(std::string_view name) {
  static const KeyTable table;
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return table.find(upper);
}

}  // namespace tavrelo::host
