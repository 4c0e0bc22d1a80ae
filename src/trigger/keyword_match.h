#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "snippet_engine/types/snippet_summary.h"

namespace tavrelo::trigger {

// The case pattern of a keyword as the user typed it.
enum class CaseStyle { Original = 0, Uppercase = 1, TitleCase = 2 };

struct MatchResult {
  enum class Kind { NoMatch, Matched, MatchedWithTrailingSpace };
  Kind kind = Kind::NoMatch;
  CaseStyle style = CaseStyle::Original;

  bool matched() const { return kind != Kind::NoMatch; }
  bool trailing_space() const { return kind == Kind::MatchedWithTrailingSpace; }
  bool operator==(const MatchResult&) const = default;
};

std::string_view to_text(CaseStyle style);
// "NoMatch", "Matched(Uppercase)", "MatchedWithTrailingSpace(Original)".
std::string debug_text(const MatchResult& result);

// The buffer decoded once, so that one snapshot is matched against many keywords cheaply.
class PreparedBuffer {
 public:
  explicit PreparedBuffer(std::string_view text);
  std::string_view text() const { return text_; }
  const std::u32string& chars() const { return chars_; }

 private:
  std::string_view text_;
  std::u32string chars_;
};

// Whether the typed text ends with the snippet's keyword, by its matching mode and case rule;
// a keyword followed by one space also matches, with that space to be erased too.
MatchResult match_keyword(const PreparedBuffer& buffer, const snippets::SnippetSummary& snippet);
MatchResult match_keyword(std::string_view buffer, const snippets::SnippetSummary& snippet);

// Two characters that are equal ignoring case (their full lower-case mappings are equal) share
// this key: the mapping's code point, or, for a mapping of several characters, a hash above the
// code point range.
std::uint32_t case_fold_key(char32_t ch);

CaseStyle classify_word_case(std::u32string_view word);
CaseStyle classify_word_case(std::string_view word);

// An allow- or deny-list entry against the foreground executable name: trimmed, case ignored,
// a ".exe" ending optional on either side; never true for an empty side.
bool app_name_matches(std::string_view entry, std::string_view app_name);

}  // namespace tavrelo::trigger
