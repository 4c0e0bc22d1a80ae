#include "trigger/keyword_match.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cctype>

#include "platform/unicode.h"
#include "utils/ascii.h"
#include "utils/utf8.h"

namespace tavrelo::trigger {

namespace {

using snippets::CaseSensitivity;
using snippets::MatchingMode;

// The full lower-case mapping of one character, as UTF-16.
std::u16string full_lower(char32_t ch) {
  UChar source[2];
  int32_t length = 0;
  U16_APPEND_UNSAFE(source, length, static_cast<UChar32>(ch));
  UChar lowered[8];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t out = u_strToLower(lowered, 8, source, length, "", &status);
  if (U_FAILURE(status)) return std::u16string(source, source + length);
  return std::u16string(lowered, lowered + out);
}

bool same_ignoring_case(char32_t a, char32_t b) {
  if (a == b) return true;
  if (a < 0x80 && b < 0x80) {
    auto lower = [](char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; };
    return lower(a) == lower(b);
  }
  return full_lower(a) == full_lower(b);
}

bool is_alphanumeric(char32_t ch) {
  const auto c = static_cast<UChar32>(ch);
  if (u_isUAlphabetic(c)) return true;
  const auto category = u_charType(c);
  return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

// The character that ends at byte `end` of valid UTF-8; `end` moves to its first byte.
char32_t decode_last(std::string_view text, std::size_t& end) {
  std::size_t start = end - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  const auto lead = static_cast<unsigned char>(text[start]);
  char32_t ch = lead < 0x80   ? lead
                : lead < 0xE0 ? (lead & 0x1F)
                : lead < 0xF0 ? (lead & 0x0F)
                              : (lead & 0x07);
  for (std::size_t i = start + 1; i < end; ++i) ch = (ch << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  end = start;
  return ch;
}

// Tests the keyword (of `k` characters) against the first `end_chars` characters of the buffer.
std::optional<CaseStyle> match_at(const PreparedBuffer& buffer, std::size_t end_chars, std::size_t end_bytes,
                                  const snippets::SnippetSummary& snippet, std::size_t k) {
  if (k > end_chars) return std::nullopt;
  const std::u32string& chars = buffer.chars();
  if (snippet.case_sensitivity == CaseSensitivity::CaseSensitive) {
    const std::string_view text = buffer.text().substr(0, end_bytes);
    if (text.size() < snippet.keyword.size() ||
        text.compare(text.size() - snippet.keyword.size(), snippet.keyword.size(), snippet.keyword) != 0)
      return std::nullopt;
  } else {
    // From the end, stopping at the first difference.
    std::size_t keyword_end = snippet.keyword.size();
    for (std::size_t i = 1; i <= k; ++i)
      if (!same_ignoring_case(chars[end_chars - i], decode_last(snippet.keyword, keyword_end)))
        return std::nullopt;
  }
  if (snippet.matching_mode == MatchingMode::Strict && k < end_chars &&
      is_alphanumeric(chars[end_chars - k - 1]))
    return std::nullopt;
  if (snippet.case_sensitivity == CaseSensitivity::CaseSensitive) return CaseStyle::Original;
  return classify_word_case(std::u32string_view(chars).substr(end_chars - k, k));
}

char ascii_lower(unsigned char c) {
  return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
}

// A cheap look at the last byte, which rejects most keywords before any decoding. Bytes that are
// not ASCII leave the decision to the full test.
bool last_byte_may_match(std::string_view text, const snippets::SnippetSummary& snippet) {
  const auto keyword_last = static_cast<unsigned char>(snippet.keyword.back());
  auto may_match = [&](unsigned char typed) {
    if (snippet.case_sensitivity == CaseSensitivity::CaseSensitive) return typed == keyword_last;
    if (typed >= 0x80 || keyword_last >= 0x80) return true;
    return ascii_lower(typed) == ascii_lower(keyword_last);
  };
  if (text.empty()) return false;
  if (may_match(static_cast<unsigned char>(text.back()))) return true;
  return text.size() >= 2 && text.back() == ' ' &&
         may_match(static_cast<unsigned char>(text[text.size() - 2]));
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// Without a final ".exe" in any case.
std::string_view without_exe(std::string_view name) {
  constexpr std::string_view kExe = ".exe";
  if (name.size() >= kExe.size() && equal_ignoring_ascii_case(name.substr(name.size() - kExe.size()), kExe))
    return name.substr(0, name.size() - kExe.size());
  return name;
}

}  // namespace

std::string_view to_text(CaseStyle style) {
  switch (style) {
    case CaseStyle::Original:
      return "Original";
    case CaseStyle::Uppercase:
      return "Uppercase";
    case CaseStyle::TitleCase:
      return "TitleCase";
  }
  return "Original";
}

std::string debug_text(const MatchResult& result) {
  switch (result.kind) {
    case MatchResult::Kind::NoMatch:
      return "NoMatch";
    case MatchResult::Kind::Matched:
      return "Matched(" + std::string(to_text(result.style)) + ")";
    case MatchResult::Kind::MatchedWithTrailingSpace:
      return "MatchedWithTrailingSpace(" + std::string(to_text(result.style)) + ")";
  }
  return "NoMatch";
}

PreparedBuffer::PreparedBuffer(std::string_view text) : text_(text), chars_(platform::utf8_to_utf32(text)) {}

MatchResult match_keyword(const PreparedBuffer& buffer, const snippets::SnippetSummary& snippet) {
  if (!snippet.enabled || snippet.keyword.empty()) return {};
  if (!last_byte_may_match(buffer.text(), snippet) || !utf8::is_valid(snippet.keyword)) return {};
  const std::size_t keyword = utf8::count_chars(snippet.keyword);
  const std::size_t m = buffer.chars().size();
  if (auto style = match_at(buffer, m, buffer.text().size(), snippet, keyword))
    return {MatchResult::Kind::Matched, *style};
  if (m > 0 && buffer.chars().back() == U' ') {
    if (auto style = match_at(buffer, m - 1, buffer.text().size() - 1, snippet, keyword))
      return {MatchResult::Kind::MatchedWithTrailingSpace, *style};
  }
  return {};
}

MatchResult match_keyword(std::string_view buffer, const snippets::SnippetSummary& snippet) {
  return match_keyword(PreparedBuffer(buffer), snippet);
}

std::uint32_t case_fold_key(char32_t ch) {
  if (ch < 0x80) return ch >= U'A' && ch <= U'Z' ? ch + 32 : ch;
  const std::u16string lowered = full_lower(ch);
  if (lowered.size() == 1 && !platform::is_high_surrogate(lowered[0]) &&
      !platform::is_low_surrogate(lowered[0]))
    return lowered[0];
  if (lowered.size() == 2 && platform::is_high_surrogate(lowered[0]) &&
      platform::is_low_surrogate(lowered[1]))
    return platform::combine_surrogates(lowered[0], lowered[1]);
  constexpr std::uint32_t kSeveralCharacters = 0x8000'0000u;
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (char16_t unit : lowered) hash = (hash ^ unit) * 16777619u;
  return hash | kSeveralCharacters;
}

CaseStyle classify_word_case(std::u32string_view word) {
  if (word.empty() || (word.size() == 1 && word[0] < 0x80)) return CaseStyle::Original;
  const auto lower = [](char32_t c) { return u_isULowercase(static_cast<UChar32>(c)) != 0; };
  const auto upper = [](char32_t c) { return u_isUUppercase(static_cast<UChar32>(c)) != 0; };
  if (std::none_of(word.begin(), word.end(), lower)) return CaseStyle::Uppercase;
  if (upper(word.front()) && std::none_of(word.begin() + 1, word.end(), upper)) return CaseStyle::TitleCase;
  return CaseStyle::Original;
}

CaseStyle classify_word_case(std::string_view word) {
  if (word.size() <= 1) return CaseStyle::Original;
  return classify_word_case(platform::utf8_to_utf32(word));
}

bool app_name_matches(std::string_view entry, std::string_view app_name) {
  // Compared in place: lists are tested for every snippet on every snapshot.
  const std::string_view a = ascii::trim(entry);
  const std::string_view b = ascii::trim(app_name);
  if (a.empty() || b.empty()) return false;
  return equal_ignoring_ascii_case(a, b) || equal_ignoring_ascii_case(without_exe(a), without_exe(b));
}

}  // namespace tavrelo::trigger
