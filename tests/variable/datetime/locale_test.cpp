#include <gtest/gtest.h>

#include "variable/datetime/locale_code.h"
#include "variable/datetime/locale_names.h"

namespace tavrelo::variable::datetime {
namespace {

TEST(ResolveLocaleCodeTest, MapsTheFifteenCodesAfterUnicodeLowerCasing) {
  const std::pair<const char*, const char*> cases[] = {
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
      {"EN", "en_US"},
      {"Id", "id_ID"},
      // Anything else comes back exactly as written, not lower-cased.
      {"EN_GB", "EN_GB"},
      {"en_GB", "en_GB"},
      {"xx", "xx"},
      {"", ""},
      {" id", " id"},
      // U+0130 lower-cases to "i" and a combining dot: no code.
      {"\u0130D", "\u0130D"}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(resolve_locale_code(text), expected) << text;
}

TEST(LocaleNamesTest, IndonesianNamesComeFromIcu) {
  const auto names = load_locale_names("id_ID");
  ASSERT_TRUE(names);
  EXPECT_EQ(names->months[0], "Januari");
  EXPECT_EQ(names->months[2], "Maret");
  EXPECT_EQ(names->months[7], "Agustus");
  EXPECT_EQ(names->short_months[4], "Mei");
  EXPECT_EQ(names->short_months[11], "Des");
  EXPECT_EQ(names->weekdays[0], "Minggu");
  EXPECT_EQ(names->weekdays[4], "Kamis");
  EXPECT_EQ(names->weekdays[5], "Jumat");
  EXPECT_EQ(names->short_weekdays[1], "Sen");
}

TEST(LocaleNamesTest, EnglishIsTheUnlocalisedSet) {
  const LocaleNames& english = english_names();
  EXPECT_EQ(english.months[8], "September");
  EXPECT_EQ(english.short_months[8], "Sep");
  EXPECT_EQ(english.weekdays[0], "Sunday");
  EXPECT_EQ(english.short_weekdays[6], "Sat");
  EXPECT_EQ(english.am, "AM");
  EXPECT_EQ(english.pm_lower, "pm");
  const auto posix = load_locale_names("POSIX");
  ASSERT_TRUE(posix);
  EXPECT_EQ(posix->months, english.months);
}

TEST(LocaleNamesTest, OtherLocalesUseTheirOwnWords) {
  struct Case {
    const char* locale;
    std::string month;    // March, wide
    std::string weekday;  // Thursday, wide
  };
  const Case cases[] = {{"fr_FR", "mars", "jeudi"},      {"fr_CA", "mars", "jeudi"},
                        {"de_AT", "März", "Donnerstag"}, {"es_ES", "marzo", "jueves"},
                        {"ru_RU", "марта", "четверг"},   {"zh_CN", "三月", "星期四"},
                        {"ja_JP", "3月", "木曜日"},      {"ms_MY", "Mac", "Khamis"}};
  for (const Case& c : cases) {
    const auto names = load_locale_names(c.locale);
    ASSERT_TRUE(names) << c.locale;
    EXPECT_EQ(names->months[2], c.month) << c.locale;
    EXPECT_EQ(names->weekdays[4], c.weekday) << c.locale;
  }
}

TEST(LocaleNamesTest, AmPmWordsAreLocalisedAndLowerCasedByTheLocale) {
  const auto korean = load_locale_names("ko_KR");
  ASSERT_TRUE(korean);
  EXPECT_EQ(korean->am, "오전");
  EXPECT_EQ(korean->am_lower, "오전");
  const auto indonesian = load_locale_names("id_ID");
  ASSERT_TRUE(indonesian);
  EXPECT_EQ(indonesian->pm, "PM");
  EXPECT_EQ(indonesian->pm_lower, "pm");
}

TEST(LocaleNamesTest, OnlyExactNamesOfShippedLocalesAreKnown) {
  for (const char* name : {"xx_YY", "ID_id", "id_id", "id_ID.UTF-8", "id-ID", "english", "", "POSIX ", "i"}) {
    EXPECT_FALSE(load_locale_names(name)) << name;
  }
  for (const char* name : {"en_GB", "id", "es_419", "pt_BR", "hi_IN", "ar_SA", "nl_NL", "it_IT"}) {
    EXPECT_TRUE(load_locale_names(name)) << name;
  }
}

}  // namespace
}  // namespace tavrelo::variable::datetime
