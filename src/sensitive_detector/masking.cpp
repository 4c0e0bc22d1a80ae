#include "sensitive_detector/masking.h"

#include <algorithm>
#include <vector>

#include "sensitive_detector/detector.h"
#include "sensitive_detector/sensitive_patterns.h"
#include "sensitive_detector/text_spans.h"

namespace tavrelo::sensitive_detector {

namespace {

constexpr std::size_t kKeptPrefixBytes = 2;

struct Replacement {
  ByteSpan span;
  std::string text;
};

bool is_continuation_byte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The first two bytes when they end on a character boundary; otherwise only the whole characters
// inside them, so a masked value never carries a split character.
std::string masked_form(std::string_view secret) {
  std::size_t keep = std::min(kKeptPrefixBytes, secret.size());
  while (keep > 0 && keep < secret.size() && is_continuation_byte(secret[keep])) --keep;
  return std::string(secret.substr(0, keep)) + std::string(kRedactedMarker);
}

std::vector<ByteSpan> protected_spans(std::string_view text) {
  std::vector<ByteSpan> spans;
  for (const Regex* regex : {&url_pattern(), &fenced_code_pattern()})
    for (const auto& match : regex->find_all(text)) spans.push_back({match.start(), match.end()});
  return spans;
}

bool overlaps_any(const ByteSpan& span, const std::vector<ByteSpan>& spans) {
  return std::any_of(spans.begin(), spans.end(), [&](const ByteSpan& other) { return span.overlaps(other); });
}

// Every place where a finding's text occurs, so that a secret repeated in the text is masked
// everywhere and not only where its pattern matched first.
void add_occurrences(std::string_view text, std::string_view finding, const std::vector<ByteSpan>& spared,
                     std::vector<Replacement>& out) {
  if (finding.empty()) return;
  for (std::size_t at = text.find(finding); at != std::string_view::npos;
       at = text.find(finding, at + finding.size())) {
    const ByteSpan span{at, at + finding.size()};
    if (!overlaps_any(span, spared)) out.push_back({span, masked_form(finding)});
  }
}

// Applies the spans that do not overlap an earlier one (by start); returns how many applied.
std::size_t apply_replacements(std::string& text, std::vector<Replacement> replacements) {
  std::stable_sort(replacements.begin(), replacements.end(),
                   [](const Replacement& a, const Replacement& b) { return a.span.start < b.span.start; });
  std::vector<const Replacement*> kept;
  std::size_t kept_end = 0;
  for (const auto& replacement : replacements) {
    if (!kept.empty() && replacement.span.start < kept_end) continue;
    kept.push_back(&replacement);
    kept_end = replacement.span.end;
  }
  for (auto it = kept.rbegin(); it != kept.rend(); ++it)
    text.replace((*it)->span.start, (*it)->span.end - (*it)->span.start, (*it)->text);
  return kept.size();
}

std::size_t mask_pattern_findings(std::string_view original, std::string& masked,
                                  const std::vector<ByteSpan>& spared) {
  std::vector<Replacement> replacements;
  for (const auto& pattern : sensitive_patterns())
    for (const auto& match : pattern.regex->find_all(original))
      add_occurrences(original, match.text(), spared, replacements);
  return apply_replacements(masked, std::move(replacements));
}

bool has_secret_token_outside(std::string_view text, const std::vector<ByteSpan>& spared, double threshold) {
  const auto tokens = split_ascii_space(text);
  return std::any_of(tokens.begin(), tokens.end(), [&](const Word& token) {
    return !overlaps_any(token.span, spared) && token_is_secret(token.text, threshold);
  });
}

std::size_t mask_secret_tokens(std::string& text, double threshold) {
  const std::string source = text;
  std::size_t count = 0;
  const auto tokens = split_ascii_space(source);
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
    if (!token_is_secret(it->text, threshold)) continue;
    text.replace(it->span.start, it->span.end - it->span.start, masked_form(it->text));
    ++count;
  }
  return count;
}

std::string summary_text(std::size_t count) {
  return std::to_string(count) + " sensitive span" + (count == 1 ? "" : "s") +
         " redacted before sending to AI.";
}

}  // namespace

MaskedText mask_sensitive_text(std::string_view text, std::optional<double> entropy_threshold) {
  const double threshold = entropy_threshold.value_or(kDefaultEntropyThreshold);
  const auto spared = protected_spans(text);

  MaskedText result{std::string(text), std::nullopt, false};
  std::size_t count = mask_pattern_findings(text, result.text, spared);
  if (has_secret_token_outside(text, spared, threshold)) count += mask_secret_tokens(result.text, threshold);

  result.redacted = count > 0;
  if (result.redacted) result.summary = summary_text(count);
  return result;
}

}  // namespace tavrelo::sensitive_detector
