#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "clipboard/capture/capture_policy.h"
#include "clipboard/history/content_types.h"
#include "sensitive_detector/text_spans.h"
#include "utils/regex.h"

namespace tavrelo::clipboard {

namespace {

constexpr std::array<std::string_view, 8> kShortCodeMarkers{"fn ",     "def ",   "class ", "function ",
                                                            "import ", "const ", "let ",   "var "};
constexpr std::array<std::string_view, 17> kLongCodeMarkers{
    "fn ",  "def ",  "class ",  "function ", "import ", "var ", "let ", "const ", "return ",
    "if (", "for (", "while (", "async ",    "await ",  "=>",   "->",   "::"};
constexpr std::string_view kCodePunctuation = "{}()[];=<>";
constexpr std::size_t kMaxShortLines = 2;
constexpr int kCodeScore = 3;

const Regex& url_regex() {
  static const Regex::Pointer regex = [] {
    auto compiled = Regex::compile(R"re(^(https?|ftp)://[^\s]+$)re");
    if (!compiled) {
      std::cerr << "hardcoded regex pattern: RE_URL" << std::endl;
      std::abort();
    }
    return std::move(compiled).value();
  }();
  return *regex;
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

std::string_view classify_short(std::string_view text) {
  if (url_regex().is_match(text) || text.starts_with("http://") || text.starts_with("https://") ||
      text.starts_with("ftp://"))
    return kLinkType;
  const bool has_marker = std::any_of(kShortCodeMarkers.begin(), kShortCodeMarkers.end(),
                                      [&](auto marker) { return contains(text, marker); });
  if (has_marker && contains(text, "(") && contains(text, ")") &&
      (contains(text, "{") || contains(text, "=>") || contains(text, ":")))
    return kCodeType;
  return kTextType;
}

int code_score(std::string_view text, const std::vector<std::string_view>& lines) {
  int score = 0;
  const auto indented = std::count_if(lines.begin(), lines.end(), [](std::string_view line) {
    return line.starts_with("    ") || line.starts_with('\t');
  });
  if (indented >= 2) score += 2;
  score += static_cast<int>(std::count_if(kLongCodeMarkers.begin(), kLongCodeMarkers.end(),
                                          [&](auto marker) { return contains(text, marker); }));
  const auto punctuation = std::count_if(
      text.begin(), text.end(), [](char c) { return kCodePunctuation.find(c) != std::string_view::npos; });
  if (static_cast<std::size_t>(punctuation) * 100 / std::max<std::size_t>(text.size(), 1) >= 6) score += 2;
  const auto statement_ends = std::count_if(lines.begin(), lines.end(), [](std::string_view line) {
    return sensitive_detector::trim_unicode_space(line).ends_with(';');
  });
  if (statement_ends >= 2) score += 2;
  return score;
}

}  // namespace

std::string_view classify_clipboard_text(std::string_view text) {
  const std::string_view trimmed = sensitive_detector::trim_unicode_space(text);
  const auto lines = split_lines(trimmed);
  if (lines.size() <= kMaxShortLines) return classify_short(trimmed);
  return code_score(trimmed, lines) >= kCodeScore ? kCodeType : kTextType;
}

}  // namespace tavrelo::clipboard
