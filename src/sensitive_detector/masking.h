#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrelo::sensitive_detector {

inline constexpr std::string_view kRedactedMarker = "[REDACTED]";

struct MaskedText {
  std::string text;
  // "N sensitive span(s) redacted before sending to AI." when something was masked.
  std::optional<std::string> summary;
  bool redacted = false;
  bool operator==(const MaskedText&) const = default;
};

// Replaces sensitive spans (pattern findings, then secret-looking tokens) by their first two
// bytes and "[REDACTED]", before a text is handed to a language model. Every match of the
// patterns is masked, so a secret repeated in the text is masked wherever it stands; of
// overlapping matches the earliest wins. Links and fenced code are spared by the pattern pass;
// they are searched for tokens only when a token outside them gave the text away. An absent
// threshold means 4.5. The work grows in proportion to the text.
MaskedText mask_sensitive_text(std::string_view text, std::optional<double> entropy_threshold = std::nullopt);

}  // namespace tavrelo::sensitive_detector
