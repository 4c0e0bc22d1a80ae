#include "sensitive_detector/detector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "sensitive_detector/sensitive_patterns.h"
#include "sensitive_detector/text_spans.h"

namespace tavrelo::sensitive_detector {

namespace {

constexpr std::size_t kCommitHashLength = 40;

bool is_ascii_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_token_byte(char c) {
  return is_ascii_alnum(c) || c == '+' || c == '-' || c == '/' || c == '=' || c == '_';
}

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Length and alphabet of a token candidate, on the trimmed word.
bool has_token_shape(std::string_view trimmed) {
  if (trimmed.size() < kMinTokenBytes || trimmed.size() > kMaxTokenBytes) return false;
  return std::all_of(trimmed.begin(), trimmed.end(), is_token_byte);
}

bool is_default_threshold(double threshold) {
  return std::abs(threshold - kDefaultEntropyThreshold) < std::numeric_limits<double>::epsilon();
}

}  // namespace

double shannon_entropy(std::string_view bytes) {
  if (bytes.empty()) return 0.0;
  std::array<std::size_t, 256> counts{};
  for (char c : bytes) ++counts[static_cast<unsigned char>(c)];
  const double length = static_cast<double>(bytes.size());
  double entropy = 0.0;
  for (std::size_t count : counts) {
    if (count == 0) continue;
    const double p = static_cast<double>(count) / length;
    entropy -= p * std::log2(p);
  }
  return entropy;
}

bool looks_like_secret_token(std::string_view word) {
  const std::string_view trimmed = trim_unicode_space(word);
  if (!has_token_shape(trimmed)) return false;
  if (uuid_v4_pattern().is_match(trimmed)) return false;
  if (trimmed.size() == kCommitHashLength && std::all_of(trimmed.begin(), trimmed.end(), is_hex_digit))
    return false;
  return shannon_entropy(trimmed) >= kDefaultEntropyThreshold;
}

bool token_is_secret(std::string_view token, double threshold) {
  if (is_default_threshold(threshold)) return looks_like_secret_token(token);
  const std::string_view trimmed = trim_unicode_space(token);
  return has_token_shape(trimmed) && shannon_entropy(trimmed) >= threshold;
}

bool is_sensitive_text(std::string_view text) {
  for (const auto& pattern : sensitive_patterns())
    if (pattern.found_in(text)) return true;
  for (const auto& word : split_unicode_space(text))
    if (looks_like_secret_token(word.text)) return true;
  return false;
}

}  // namespace tavrelo::sensitive_detector
