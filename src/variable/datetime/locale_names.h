#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace tavrelo::variable::datetime {

// The words a locale puts into a date, UTF-8. Numbers and separators always come from the format.
struct LocaleNames {
  std::array<std::string, 12> months;  // January first; the form used inside a date
  std::array<std::string, 12> short_months;
  std::array<std::string, 7> weekdays;  // Sunday first
  std::array<std::string, 7> short_weekdays;
  std::string am, pm;
  std::string am_lower, pm_lower;  // lower-cased by the locale's own rules
};

// The unlocalised names: English, as in the "POSIX" locale.
const LocaleNames& english_names();

// The names of a POSIX-style locale name ("id_ID", "fr_CA", "POSIX"); null when ICU ships no such
// locale. Matching is exact: "ID_id" and "id_ID.UTF-8" are not locale names. Each locale's names
// are read from ICU once and then shared, since building them costs far more than formatting.
std::shared_ptr<const LocaleNames> load_locale_names(std::string_view locale_name);

}  // namespace tavrelo::variable::datetime
