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

// Links and fenced code, as disjoint spans in order, so that whether a span touches one is a
// binary search.
class SparedSpans {
 public:
  explicit SparedSpans(std::string_view text) {
    std::vector<ByteSpan> found;
    for (const Regex* regex : {&url_pattern(), &fenced_code_pattern()})
      for (const auto& match : regex->find_all(text)) found.push_back({match.start(), match.end()});
    std::sort(found.begin(), found.end(),
              [](const ByteSpan& a, const ByteSpan& b) { return a.start < b.start; });
    for (const ByteSpan& span : found) {
      if (!merged_.empty() && span.start <= merged_.back().end)
        merged_.back().end = std::max(merged_.back().end, span.end);
      else
        merged_.push_back(span);
    }
  }

  bool overlap(const ByteSpan& span) const {
    // The first spared span that ends after `span` starts is the only one that can overlap it.
    const auto it =
        std::upper_bound(merged_.begin(), merged_.end(), span.start,
                         [](std::size_t start, const ByteSpan& spared) { return start < spared.end; });
    return it != merged_.end() && span.overlaps(*it);
  }

 private:
  std::vector<ByteSpan> merged_;
};

// `text` with the replacements applied that do not overlap an earlier one (by start; for equal
// starts the first given), in one pass; `applied` receives how many were.
std::string apply_replacements(std::string_view text, std::vector<Replacement> replacements,
                               std::size_t& applied) {
  std::stable_sort(replacements.begin(), replacements.end(),
                   [](const Replacement& a, const Replacement& b) { return a.span.start < b.span.start; });
  std::string out;
  out.reserve(text.size());
  std::size_t copied_to = 0;
  applied = 0;
  for (const auto& replacement : replacements) {
    if (replacement.span.start < copied_to) continue;
    out.append(text.substr(copied_to, replacement.span.start - copied_to)).append(replacement.text);
    copied_to = replacement.span.end;
    ++applied;
  }
  out.append(text.substr(copied_to));
  return out;
}

// Every match of every pattern outside the spared spans: a secret repeated in the text is
// matched, and masked, wherever it stands.
std::size_t mask_pattern_findings(std::string_view original, std::string& masked, const SparedSpans& spared) {
  std::vector<Replacement> replacements;
  for (const auto& pattern : sensitive_patterns())
    for (const auto& match : pattern.findings(original)) {
      const ByteSpan span{match.start(), match.end()};
      if (!spared.overlap(span)) replacements.push_back({span, masked_form(match.text())});
    }
  std::size_t applied = 0;
  masked = apply_replacements(original, std::move(replacements), applied);
  return applied;
}

bool has_secret_token_outside(std::string_view text, const SparedSpans& spared, double threshold) {
  const auto tokens = split_ascii_space(text);
  return std::any_of(tokens.begin(), tokens.end(), [&](const Word& token) {
    return !spared.overlap(token.span) && token_is_secret(token.text, threshold);
  });
}

std::size_t mask_secret_tokens(std::string& text, double threshold) {
  std::vector<Replacement> replacements;
  for (const Word& token : split_ascii_space(text))
    if (token_is_secret(token.text, threshold)) replacements.push_back({token.span, masked_form(token.text)});
  std::size_t applied = 0;
  text = apply_replacements(text, std::move(replacements), applied);
  return applied;
}

std::string summary_text(std::size_t count) {
  return std::to_string(count) + " sensitive span" + (count == 1 ? "" : "s") +
         " redacted before sending to AI.";
}

}  // namespace

MaskedText mask_sensitive_text(std::string_view text, std::optional<double> entropy_threshold) {
  const double threshold = entropy_threshold.value_or(kDefaultEntropyThreshold);
  const SparedSpans spared(text);

  MaskedText result{std::string(text), std::nullopt, false};
  std::size_t count = mask_pattern_findings(text, result.text, spared);
  if (has_secret_token_outside(text, spared, threshold)) count += mask_secret_tokens(result.text, threshold);

  result.redacted = count > 0;
  if (result.redacted) result.summary = summary_text(count);
  return result;
}

}  // namespace tavrelo::sensitive_detector
