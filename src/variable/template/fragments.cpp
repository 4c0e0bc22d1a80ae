#include "variable/template/fragments.h"

#include <charconv>
#include <optional>

namespace tavrelo::variable {

namespace {

constexpr std::string_view kKeyTag = "FRAGKEY:";
constexpr std::string_view kDelayTag = "FRAGDELAY:";
constexpr std::string_view kShortcutTag = "FRAGSHORTCUT:";
constexpr std::string_view kAiTag = "FRAGAI:";

std::optional<std::uint64_t> parse_unsigned(std::string_view text) {
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<Fragment> key_fragment(std::string_view payload) {
  const std::size_t colon = payload.find(':');
  auto key = key_from_name(payload.substr(0, colon));
  if (!key) return std::nullopt;
  std::uint64_t count = 1;
  if (colon != std::string_view::npos) count = parse_unsigned(payload.substr(colon + 1)).value_or(1);
  return KeyFragment{*key, count};
}

std::optional<Fragment> delay_fragment(std::string_view payload) {
  auto milliseconds = parse_unsigned(payload);
  if (!milliseconds) return std::nullopt;
  return DelayFragment{*milliseconds};
}

std::optional<Fragment> shortcut_fragment(std::string_view payload) {
  std::vector<Key> keys;
  for (std::size_t from = 0;;) {
    const std::size_t plus = payload.find('+', from);
    auto key = key_from_name(payload.substr(from, plus - from));
    if (!key) return std::nullopt;
    keys.push_back(*key);
    if (plus == std::string_view::npos) break;
    from = plus + 1;
  }
  const Key last = keys.back();
  keys.pop_back();
  return ShortcutFragment{std::move(keys), last};
}

std::optional<Fragment> ai_fragment(std::string_view payload) {
  return AiFragment{std::string(payload)};
}

struct MarkerKind {
  std::string_view tag;
  std::optional<Fragment> (*read)(std::string_view payload);
};
constexpr MarkerKind kMarkerKinds[] = {
    {kKeyTag, key_fragment},
    {kDelayTag, delay_fragment},
    {kShortcutTag, shortcut_fragment},
    {kAiTag, ai_fragment},
};

void add_text(std::vector<Fragment>& out, std::string_view text) {
  if (text.empty()) return;
  if (!out.empty())
    if (auto* previous = std::get_if<TextFragment>(&out.back())) {
      previous->text += text;
      return;
    }
  out.push_back(TextFragment{std::string(text)});
}

}  // namespace

std::vector<Fragment> parse_fragments(std::string_view text) {
  std::vector<Fragment> out;
  while (!text.empty()) {
    const std::size_t nul = text.find('\0');
    add_text(out, text.substr(0, nul));
    if (nul == std::string_view::npos) break;
    text.remove_prefix(nul + 1);  // the opening NUL
    for (const MarkerKind& kind : kMarkerKinds) {
      if (!text.starts_with(kind.tag)) continue;
      const std::size_t close = text.find('\0', kind.tag.size());
      if (close == std::string_view::npos) break;  // unclosed: read on as text
      if (auto fragment = kind.read(text.substr(kind.tag.size(), close - kind.tag.size())))
        out.push_back(std::move(*fragment));
      text.remove_prefix(close + 1);
      break;
    }
  }
  return out;
}

std::string ai_marker(std::string_view prompt) {
  std::string marker(1, '\0');
  marker += kAiTag;
  for (char c : prompt)
    if (c != '\0') marker += c;
  marker += '\0';
  return marker;
}

}  // namespace tavrelo::variable
