#include "core/tokenizer/pretokenizer.h"

#include <string>

namespace tavrelo::tokenizer {
namespace {

// The alternatives are tried in order at each position. The possessive quantifiers drop
// backtracking that could never find another match (the white-space run before the look-ahead
// must stay able to give back its last character); the contractions spell out their case
// variants because caseless matching would also fold letters such as U+017F into "s".
std::string cl100k_pattern() {
  // White space as ECMAScript's \s defines it, the reference the encoding is checked against:
  // it includes U+FEFF and leaves out U+0085 and U+180E, unlike PCRE2's \s under UCP.
  const std::string space =
      R"(\t\n\x{0B}\f\r \x{A0}\x{1680}\x{2000}-\x{200A}\x{2028}\x{2029}\x{202F}\x{205F}\x{3000}\x{FEFF})";
  return R"('(?:[sSdDmMtT]|[lL][lL]|[vV][eE]|[rR][eE]))"
         R"(|[^\r\n\p{L}\p{N}]?+\p{L}++)"
         R"(|\p{N}{1,3}+)"
         "| ?+[^" +
         space + R"(\p{L}\p{N}]++[\r\n]*+)" + "|[" + space + R"(]*[\r\n]++)" + "|[" + space + "]+(?![^" +
         space + "])" + "|[" + space + "]+";
}

struct MatchDataDeleter {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

std::string pcre2_error_text(int code) {
  std::string text(256, '\0');
  const int length = pcre2_get_error_message(code, reinterpret_cast<PCRE2_UCHAR*>(text.data()), text.size());
  text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return text;
}

}  // namespace

Result<Pretokenizer> Pretokenizer::create() {
  const std::string pattern = cl100k_pattern();
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  Code code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), PCRE2_UTF | PCRE2_UCP,
                          &error_code, &error_offset, nullptr));
  if (!code) {
    return make_error("pre-tokenizer pattern does not compile at offset " + std::to_string(error_offset) +
                      ": " + pcre2_error_text(error_code));
  }
  // Without JIT support matching still works, through the interpreter.
  pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);
  return Pretokenizer(std::move(code));
}

Status Pretokenizer::split(std::string_view text,
                           const std::function<void(std::string_view)>& on_piece) const {
  const std::unique_ptr<pcre2_match_data, MatchDataDeleter> match(
      pcre2_match_data_create_from_pattern(code_.get(), nullptr));
  if (!match) return make_error("pre-tokenizer: out of memory");

  const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  std::size_t offset = 0;
  while (offset < text.size()) {
    const int rc =
        pcre2_match(code_.get(), subject, text.size(), offset, PCRE2_NO_UTF_CHECK, match.get(), nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc < 0) return make_error("pre-tokenizer: " + pcre2_error_text(rc));

    const PCRE2_SIZE* bounds = pcre2_get_ovector_pointer(match.get());
    // Every character starts some alternative, so a gap can only be text the pattern cannot
    // read; it is passed on as a piece of its own so that no byte is lost.
    if (bounds[0] > offset) on_piece(text.substr(offset, bounds[0] - offset));
    on_piece(text.substr(bounds[0], bounds[1] - bounds[0]));
    offset = bounds[1];
  }
  if (offset < text.size()) on_piece(text.substr(offset));
  return {};
}

}  // namespace tavrelo::tokenizer
