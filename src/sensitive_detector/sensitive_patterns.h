#pragma once

#include <array>
#include <string_view>

#include "utils/regex.h"

namespace tavrelo::sensitive_detector {

struct SensitivePattern {
  std::string_view category;
  Regex::Pointer regex;
};

inline constexpr std::size_t kSensitivePatternCount = 15;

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
