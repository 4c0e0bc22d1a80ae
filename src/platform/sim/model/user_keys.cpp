#include "platform/sim/model/user_keys.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "platform/sim/model/us_layout.h"
#include "platform/unicode.h"
#include "utils/ascii.h"

namespace tavrelo::platform::sim {

namespace {

constexpr std::array<std::pair<std::string_view, VirtualKey>, 33> kNamedKeys{{
    {"space", vk::kSpace},
    {"tab", vk::kTab},
    {"enter", vk::kEnter},
    {"insert", vk::kInsert},
    {"delete", vk::kDelete},
    {"home", vk::kHome},
    {"end", vk::kEnd},
    {"pageup", vk::kPageUp},
    {"pagedown", vk::kPageDown},
    {"up", vk::kUp},
    {"down", vk::kDown},
    {"left", vk::kLeft},
    {"right", vk::kRight},
    {"escape", vk::kEscape},
    {"esc", vk::kEscape},
    {"printscreen", vk::kPrintScreen},
    {"print_screen", vk::kPrintScreen},
    {"pause", vk::kPause},
    {"numlock", vk::kNumLock},
    {"num_lock", vk::kNumLock},
    {"backspace", vk::kBackspace},
    {"capslock", vk::kCapsLock},
    {"windows", vk::kLeftWin},
    {"win", vk::kLeftWin},
    {"meta", vk::kLeftWin},
    {"control", vk::kLeftControl},
    {"ctrl", vk::kLeftControl},
    {"alt", vk::kLeftAlt},
    {"shift", vk::kLeftShift},
    {"rightctrl", vk::kRightControl},
    {"rightalt", vk::kRightAlt},
    {"rightshift", vk::kRightShift},
    {"apps", vk::kApps},
}};

bool is_modifier(VirtualKey key) {
  return key == vk::kLeftControl || key == vk::kLeftShift || key == vk::kLeftAlt || key == vk::kLeftWin ||
         key == vk::kRightControl || key == vk::kRightShift || key == vk::kRightAlt;
}

void tap(std::vector<InputRecord>& strokes, VirtualKey key) {
  strokes.push_back(user_key(key, false));
  strokes.push_back(user_key(key, true));
}

}  // namespace

InputRecord user_key(VirtualKey key, bool up) {
  InputRecord record = InputRecord::key(key, up, is_extended_key(key));
  record.scan = scan_code_of(key);
  return record;
}

std::vector<InputRecord> strokes_for_char(char32_t ch, LayoutId layout) {
  std::vector<InputRecord> strokes;
  if (ch == U'\n' || ch == U'\t') {
    tap(strokes, ch == U'\n' ? vk::kEnter : vk::kTab);
    return strokes;
  }
  if (const auto combo = key_for_char(ch, layout)) {
    if (combo->shift) strokes.push_back(user_key(vk::kLeftShift, false));
    tap(strokes, combo->vk);
    if (combo->shift) strokes.push_back(user_key(vk::kLeftShift, true));
    if (combo->dead) tap(strokes, vk::kSpace);
    return strokes;
  }
  if (const auto base = accent_base(ch, layout)) {
    tap(strokes, vk::kOemQuote);
    auto rest = strokes_for_char(*base, layout);
    strokes.insert(strokes.end(), rest.begin(), rest.end());
    return strokes;
  }
  for (char16_t unit : utf32_to_utf16(std::u32string(1, ch))) {
    strokes.push_back(InputRecord::unicode_unit(unit, false));
    strokes.push_back(InputRecord::unicode_unit(unit, true));
  }
  return strokes;
}

std::vector<InputRecord> strokes_for_chord(const Chord& chord) {
  std::vector<InputRecord> strokes;
  for (VirtualKey modifier : chord.modifiers) strokes.push_back(user_key(modifier, false));
  tap(strokes, chord.key);
  for (auto it = chord.modifiers.rbegin(); it != chord.modifiers.rend(); ++it)
    strokes.push_back(user_key(*it, true));
  return strokes;
}

std::optional<VirtualKey> key_by_name(std::string_view name) {
  const std::string folded = ascii::lower(name);
  for (const auto& [key_name, key] : kNamedKeys)
    if (key_name == folded) return key;
  if (folded.size() == 1 && folded[0] >= 'a' && folded[0] <= 'z')
    return vk::letter(static_cast<char>(folded[0] - 32));
  if (folded.size() == 1 && folded[0] >= '0' && folded[0] <= '9') return vk::digit(folded[0] - '0');
  // A punctuation key by its unshifted character: "[", ";", "/" ...
  if (folded.size() == 1) {
    const auto combo = key_for_char(static_cast<unsigned char>(folded[0]), layout::kUnitedStates);
    if (combo && !combo->shift && !combo->dead) return combo->vk;
  }
  if (folded.size() >= 2 && folded.size() <= 3 && folded[0] == 'f') {
    const std::string digits = folded.substr(1);
    if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      const int number = std::stoi(digits);
      if (number >= 1 && number <= 12) return vk::function_key(number);
    }
  }
  return std::nullopt;
}

Result<Chord> parse_chord(std::string_view text) {
  std::vector<VirtualKey> keys;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t plus = std::min(text.find('+', start), text.size());
    const std::string_view part = text.substr(start, plus - start);
    const auto key = key_by_name(part);
    if (!key) return Error("unknown key \"" + std::string(part) + "\"");
    keys.push_back(*key);
    start = plus + 1;
  }
  Chord chord;
  chord.key = keys.back();
  keys.pop_back();
  for (VirtualKey key : keys)
    if (!is_modifier(key))
      return Error("\"" + std::string(text) + "\" holds a key that is not a modifier before its last key");
  chord.modifiers = std::move(keys);
  return chord;
}

}  // namespace tavrelo::platform::sim
