#include "host/desktop/shortcut.h"

#include <array>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

#include "utils/ascii.h"

namespace tavrelo::host {

namespace {

constexpr std::array<std::pair<std::string_view, std::uint8_t>, 12> kModifierNames = {{
    {"CTRL", modifier::kCtrl},
    {"CONTROL", modifier::kCtrl},
    {"COMMANDORCONTROL", modifier::kCtrl},
    {"COMMANDORCTRL", modifier::kCtrl},
    {"CMDORCTRL", modifier::kCtrl},
    {"CMDORCONTROL", modifier::kCtrl},
    {"ALT", modifier::kAlt},
    {"OPTION", modifier::kAlt},
    {"SHIFT", modifier::kShift},
    {"SUPER", modifier::kSuper},
    {"CMD", modifier::kSuper},
    {"COMMAND", modifier::kSuper},
}};

constexpr std::array<std::pair<std::uint8_t, std::string_view>, 4> kModifierDisplay = {{
    {modifier::kCtrl, "Ctrl"},
    {modifier::kAlt, "Alt"},
    {modifier::kShift, "Shift"},
    {modifier::kSuper, "Super"},
}};

std::optional<std::uint8_t> find_modifier(std::string_view token) {
  std::string upper(token);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const auto& [name, bit] : kModifierNames) {
    if (upper == name) return bit;
  }
  return std::nullopt;
}

std::vector<std::string_view> split_tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  for (;;) {
    std::size_t plus = text.find('+', start);
    tokens.push_back(ascii::trim(text.substr(start, plus == std::string_view::npos ? plus : plus - start)));
    if (plus == std::string_view::npos) return tokens;
    start = plus + 1;
  }
}

}  // namespace

std::string Shortcut::text() const {
  std::string result;
  for (const auto& [bit, name] : kModifierDisplay) {
    if ((modifiers & bit) != 0) {
      result += name;
      result += '+';
    }
  }
  result += key.display;
  return result;
}

Result<Shortcut> parse_shortcut(std::string_view text) {
  std::vector<std::string_view> tokens = split_tokens(text);
  for (std::string_view token : tokens) {
    if (token.empty()) return Error("empty token in shortcut \"" + std::string(text) + "\"");
  }
  Shortcut shortcut;
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    std::optional<std::uint8_t> bit = find_modifier(tokens[i]);
    if (!bit)
      return Error("invalid shortcut format \"" + std::string(text) + "\": \"" + std::string(tokens[i]) +
                   "\" is not a modifier");
    shortcut.modifiers |= *bit;
  }
  std::string_view key_token = tokens.back();
  if (find_modifier(key_token)) {
    return Error("invalid shortcut format \"" + std::string(text) + "\": it names no key");
  }
  std::optional<KeyName> key = find_key(key_token);
  if (!key) return Error("unsupported key \"" + std::string(key_token) + "\"");
  shortcut.key = *key;
  return shortcut;
}

}  // namespace tavrelo::host
