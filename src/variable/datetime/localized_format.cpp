#include "variable/datetime/localized_format.h"

#include "variable/datetime/locale_code.h"
#include "variable/datetime/locale_names.h"
#include "variable/datetime/strftime_formatter.h"

namespace tavrelo::variable::datetime {
namespace {

std::shared_ptr<const LocaleNames> names_for(std::string_view locale) {
  if (locale.empty()) return nullptr;
  if (auto names = load_locale_names(resolve_locale_code(locale))) return names;
  return load_locale_names(locale);
}

}  // namespace

Result<std::string> format_with_locale(const ZonedTime& time, std::string_view format,
                                       std::string_view locale) {
  if (const auto names = names_for(locale)) return format_strftime(format, time, *names);
  return format_strftime(format, time, english_names());
}

}  // namespace tavrelo::variable::datetime
