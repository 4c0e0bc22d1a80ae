#include "variable/datetime/locale_code.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>
#include <utility>

namespace tavrelo::variable::datetime {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kLocaleCodes{{
    {"id", "id_ID"},
    {"en", "en_US"},
    {"ms", "ms_MY"},
    {"zh", "zh_CN"},
    {"ja", "ja_JP"},
    {"ko", "ko_KR"},
    {"es", "es_ES"},
    {"fr", "fr_FR"},
    {"de", "de_DE"},
    {"ru", "ru_RU"},
    {"pt", "pt_BR"},
    {"it", "it_IT"},
    {"nl", "nl_NL"},
    {"ar", "ar_SA"},
    {"hi", "hi_IN"},
}};

std::string unicode_lower(std::string_view text) {
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
  unicode.toLower(icu::Locale::getRoot());
  std::string lowered;
  unicode.toUTF8String(lowered);
  return lowered;
}

}  // namespace

std::string resolve_locale_code(std::string_view text) {
  const std::string lowered = unicode_lower(text);
  for (const auto& [code, locale] : kLocaleCodes) {
    if (lowered == code) return std::string(locale);
  }
  return std::string(text);
}

}  // namespace tavrelo::variable::datetime
