#include "variable/datetime/locale_names.h"

#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace tavrelo::variable::datetime {
namespace {

using Width = icu::DateFormatSymbols::DtWidthType;
constexpr auto kFormatContext = icu::DateFormatSymbols::FORMAT;

struct PosixLocaleName {
  std::string language;
  std::string territory;  // may be empty
};

template <char First, char Last>
bool all_in_range(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= First && c <= Last; });
}

// "language" or "language_TERRITORY" as the C library writes locale names: two or three
// lower-case letters, then two upper-case letters or a three-digit area code.
std::optional<PosixLocaleName> parse_posix_name(std::string_view name) {
  const std::size_t underscore = name.find('_');
  const std::string_view language = name.substr(0, underscore);
  if (language.size() < 2 || language.size() > 3 || !all_in_range<'a', 'z'>(language)) return std::nullopt;
  if (underscore == std::string_view::npos) return PosixLocaleName{std::string(language), {}};

  const std::string_view territory = name.substr(underscore + 1);
  const bool letters = territory.size() == 2 && all_in_range<'A', 'Z'>(territory);
  const bool area = territory.size() == 3 && all_in_range<'0', '9'>(territory);
  if (!letters && !area) return std::nullopt;
  return PosixLocaleName{std::string(language), std::string(territory)};
}

// "language" and "language_TERRITORY" for every locale ICU ships; scripts are dropped, so
// ICU's "zh_Hans_CN" answers for "zh_CN".
const std::unordered_set<std::string>& shipped_locale_names() {
  static const std::unordered_set<std::string> names = [] {
    std::unordered_set<std::string> found;
    int32_t count = 0;
    const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i) {
      const std::string language = locales[i].getLanguage();
      found.insert(language);
      if (*locales[i].getCountry() != '\0') found.insert(language + "_" + locales[i].getCountry());
    }
    return found;
  }();
  return names;
}

std::string utf8(const icu::UnicodeString& text) {
  std::string result;
  text.toUTF8String(result);
  return result;
}

// ICU hands out arrays with their length through an out-parameter; `first` skips leading slots.
template <std::size_t N, typename Getter>
std::optional<std::array<std::string, N>> copy_names(Getter get_names, int32_t first = 0) {
  int32_t count = 0;
  const icu::UnicodeString* names = get_names(count);
  if (names == nullptr || count < first + static_cast<int32_t>(N)) return std::nullopt;
  std::array<std::string, N> copied;
  for (std::size_t i = 0; i < N; ++i) copied[i] = utf8(names[first + static_cast<int32_t>(i)]);
  return copied;
}

std::optional<LocaleNames> names_from_icu(const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  const auto symbols = std::make_unique<const icu::DateFormatSymbols>(locale, status);
  if (U_FAILURE(status)) return std::nullopt;

  const auto months_of = [&](Width width) {
    return [&symbols, width](int32_t& count) { return symbols->getMonths(count, kFormatContext, width); };
  };
  const auto weekdays_of = [&](Width width) {
    return [&symbols, width](int32_t& count) { return symbols->getWeekdays(count, kFormatContext, width); };
  };
  const auto months = copy_names<12>(months_of(Width::WIDE));
  const auto short_months = copy_names<12>(months_of(Width::ABBREVIATED));
  // ICU's weekday arrays leave index 0 empty and start with Sunday at 1.
  const auto weekdays = copy_names<7>(weekdays_of(Width::WIDE), 1);
  const auto short_weekdays = copy_names<7>(weekdays_of(Width::ABBREVIATED), 1);
  const auto am_pm = copy_names<2>([&symbols](int32_t& count) { return symbols->getAmPmStrings(count); });
  if (!months || !short_months || !weekdays || !short_weekdays || !am_pm) return std::nullopt;

  // Lower-cased by the locale's own rules, for "%P".
  const auto lower = [&locale](const std::string& text) {
    return utf8(icu::UnicodeString::fromUTF8(text).toLower(locale));
  };
  return LocaleNames{*months,     *short_months, *weekdays,          *short_weekdays,
                     (*am_pm)[0], (*am_pm)[1],   lower((*am_pm)[0]), lower((*am_pm)[1])};
}

}  // namespace

const LocaleNames& english_names() {
  static const LocaleNames names = names_from_icu(icu::Locale::getUS()).value_or(LocaleNames{});
  return names;
}

std::shared_ptr<const LocaleNames> load_locale_names(std::string_view locale_name) {
  // Only names of shipped locales are kept, so the cache stays within ICU's list.
  static std::mutex mutex;
  static std::unordered_map<std::string, std::shared_ptr<const LocaleNames>> loaded;

  const std::string name(locale_name);
  if (name == "POSIX" || name == "C") {
    static const auto english = std::make_shared<const LocaleNames>(english_names());
    return english;
  }
  const auto parsed = parse_posix_name(name);
  if (!parsed || !shipped_locale_names().contains(name)) return nullptr;

  const std::lock_guard lock(mutex);
  if (const auto found = loaded.find(name); found != loaded.end()) return found->second;
  auto names = names_from_icu(icu::Locale(parsed->language.c_str(), parsed->territory.c_str()));
  if (!names) return nullptr;
  return loaded.emplace(name, std::make_shared<const LocaleNames>(std::move(*names))).first->second;
}

}  // namespace tavrelo::variable::datetime
