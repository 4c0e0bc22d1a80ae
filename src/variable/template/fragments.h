#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "injection/key_names.h"

namespace tavrelo::variable {

// One step of an injection.
struct TextFragment {
  std::string text;  // never empty
  bool operator==(const TextFragment&) const = default;
};
struct KeyFragment {
  Key key;
  std::uint64_t count;
  bool operator==(const KeyFragment&) const = default;
};
struct DelayFragment {
  std::uint64_t milliseconds;
  bool operator==(const DelayFragment&) const = default;
};
struct ShortcutFragment {
  std::vector<Key> held;
  Key key;
  bool operator==(const ShortcutFragment&) const = default;
};
struct AiFragment {
  std::string prompt;
  bool operator==(const AiFragment&) const = default;
};
using Fragment = std::variant<TextFragment, KeyFragment, DelayFragment, ShortcutFragment, AiFragment>;

// Splits evaluated text at its NUL-delimited markers. Never fails: a marker that does not close
// is read as text, a malformed one is dropped; no two text fragments follow each other.
std::vector<Fragment> parse_fragments(std::string_view text);

// The marker that asks the injector for a completion of `prompt` (NUL bytes removed from it).
std::string ai_marker(std::string_view prompt);

}  // namespace tavrelo::variable
