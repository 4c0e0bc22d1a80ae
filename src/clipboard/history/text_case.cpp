#include "clipboard/history/text_case.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace tavrelo::clipboard {

std::string unicode_lower(std::string_view text) {
  icu::UnicodeString unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  unicode.toLower(icu::Locale::getRoot());
  std::string lowered;
  unicode.toUTF8String(lowered);
  return lowered;
}

}  // namespace tavrelo::clipboard
