#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "utils/regex.h"

namespace tavrelo::sensitive_detector {

struct SensitivePattern {
  std::string_view category;
  Regex::Pointer regex;
  // For the shapes a pattern alone cannot tell from ordinary text: whether a match is a finding.
  bool (*accepts)(const RegexMatch& match) = nullptr;

  // The matches that are findings, in order.
  std::vector<RegexMatch> findings(std::string_view text) const;
  // Whether the text holds any finding.
  bool found_in(std::string_view text) const;
};

inline constexpr std::size_t kSensitivePatternCount = 19;

// The category table in its fixed order (the order of the first match and of masking findings),
// compiled once for the whole process; a pattern that fails to compile ends the process.
const std::array<SensitivePattern, kSensitivePatternCount>& sensitive_patterns();

// "https?://..." up to white space or a character that cannot stand in a link.
const Regex& url_pattern();
// The shortest run between two fences of three backticks or three tildes, across lines.
const Regex& fenced_code_pattern();
// A version-4 UUID, the whole text.
const Regex& uuid_v4_pattern();

}  // namespace tavrelo::sensitive_detector
