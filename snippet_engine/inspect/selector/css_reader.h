#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavrelo::inspect {

// A cursor over CSS selector text that reads the lexical pieces of the selector grammar
// (identifiers and strings with their escapes) and describes what it meets for error texts.
class CssReader {
 public:
  explicit CssReader(std::string_view text) : text_(text) {}

  bool at_end() const { return pos_ >= text_.size(); }
  char peek(std::size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
  void advance(std::size_t count = 1) { pos_ += count; }
  bool consume(char c);
  // True when any white space was skipped.
  bool skip_white_space();

  bool at_identifier() const;
  // An identifier with its escapes resolved; none when no identifier starts here.
  std::optional<std::string> identifier();
  // A quoted string ('…' or "…") with its escapes resolved; none when unterminated.
  std::optional<std::string> quoted_string();
  // The raw text up to the matching ")" (nesting counted), consuming the ")".
  std::optional<std::string_view> parenthesised_argument();

  // "'x'" for the character here, or "end of input".
  std::string describe_here() const;

 private:
  bool at_escape(std::size_t ahead = 0) const;
  void read_escape(std::string& out);

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace tavrelo::inspect
