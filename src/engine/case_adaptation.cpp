#include "engine/case_adaptation.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace tavrelo::engine {

namespace {

icu::UnicodeString to_unicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string to_utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace

std::string adapt_case(std::string_view text, trigger::CaseStyle style) {
  switch (style) {
    case trigger::CaseStyle::Original:
      return std::string(text);
    case trigger::CaseStyle::Uppercase:
      return to_utf8(to_unicode(text).toUpper(icu::Locale::getRoot()));
    case trigger::CaseStyle::TitleCase:
      break;
  }
  const icu::UnicodeString source = to_unicode(text);
  icu::UnicodeString out;
  bool word_start = true;
  for (int32_t i = 0; i < source.length();) {
    const UChar32 ch = source.char32At(i);
    const int32_t width = U16_LENGTH(ch);
    icu::UnicodeString one(source, i, width);
    if (u_isUWhiteSpace(ch)) {
      out += one;
      word_start = true;
    } else {
      out += word_start ? one.toUpper(icu::Locale::getRoot()) : one.toLower(icu::Locale::getRoot());
      word_start = false;
    }
    i += width;
  }
  return to_utf8(out);
}

}  // namespace tavrelo::engine
