#include "services/tasks/nlp/quick_add_parser.h"

#include <gtest/gtest.h>

#include <memory>

#include "services/tasks/nlp/clock_hours.h"
#include "support/scoped_time_zone.h"
#include "utils/clock.h"
#include "utils/rfc3339.h"

namespace tavrelo::tasks::tests {
namespace {

using Texts = std::vector<std::string>;

struct ParseCase {
  const char* zone;
  const char* now;
  const char* input;
  const char* title;
  std::optional<std::string> due;
  Texts tokens;
  std::optional<std::int64_t> priority = std::nullopt;
  std::optional<Texts> tags = std::nullopt;
  std::optional<std::string> project = std::nullopt;
};

constexpr const char* kJakarta = "Asia/Jakarta";
constexpr const char* kNewYork = "America/New_York";
// 17:00 on Wednesday 2025-03-05 in Jakarta.
constexpr const char* kNow = "2025-03-05T10:00:00Z";

const ParseCase kCases[] = {
    {kJakarta,
     kNow,
     "Rapat tim besok jam 9 pagi p1 #kerja @Kantor",
     "Rapat tim",
     "2025-03-06 09:00:00",
     {"besok", "jam 9 pagi", "p1", "#kerja", "@Kantor"},
     1,
     Texts{"kerja"},
     "Kantor"},
    {kJakarta, kNow, "", "", std::nullopt, {}},
    // Day words: the first kind found decides, wherever it stands.
    {kJakarta, kNow, "besok atau lusa", "atau lusa", "2025-03-06", {"besok"}},
    {kJakarta, kNow, "Hari  Ini review", "review", "2025-03-05", {"Hari  Ini"}},
    {kJakarta, kNow, "tomorrow", "", "2025-03-06", {"tomorrow"}},
    {kJakarta, kNow, "Call mom day after tomorrow", "Call mom", "2025-03-07", {"day after tomorrow"}},
    {kJakarta, kNow, "Call mom Day  After\tTomorrow", "Call mom", "2025-03-07", {"Day  After\tTomorrow"}},
    {kJakarta, kNow, "tomorrow, not day after tomorrow", ", not day after", "2025-03-06", {"tomorrow"}},
    {kJakarta, kNow, "lusa", "", "2025-03-07", {"lusa"}},
    {kJakarta, kNow, "sprint minggu depan", "sprint", "2025-03-12", {"minggu depan"}},
    {kJakarta, kNow, "plan next week", "plan", "2025-03-12", {"next week"}},
    {kJakarta, kNow, "besoknya", "besoknya", std::nullopt, {}},
    // Times: the day-part word is read only right after the hour.
    {kJakarta, kNow, "besok pagi jam 9", "pagi", "2025-03-06 09:00:00", {"besok", "jam 9"}},
    {kJakarta, kNow, "jam 9 pagi besok", "", "2025-03-06 09:00:00", {"besok", "jam 9 pagi"}},
    {kJakarta, kNow, "jam 9 meeting", "meeting", "2025-03-05 09:00:00", {"jam 9 "}},
    {kJakarta, kNow, "jam 7 malam", "", "2025-03-05 19:00:00", {"jam 7 malam"}},
    {kJakarta, kNow, "jam 14", "", "2025-03-05 14:00:00", {"jam 14"}},
    {kJakarta, kNow, "jam 14:30 standup", "standup", "2025-03-05 14:30:00", {"jam 14:30 "}},
    {kJakarta, kNow, "jam 9am", "", "2025-03-05 09:00:00", {"jam 9am"}},
    {kJakarta, kNow, "3 sore", "", "2025-03-05 15:00:00", {"3 sore"}},
    {kJakarta, kNow, "1 siang", "", "2025-03-05 13:00:00", {"1 siang"}},
    {kJakarta, kNow, "11 siang", "", "2025-03-05 11:00:00", {"11 siang"}},
    {kJakarta, kNow, "call 10:30 pm", "call", "2025-03-05 22:30:00", {"10:30 pm"}},
    {kJakarta, kNow, "12am", "", "2025-03-05 00:00:00", {"12am"}},
    {kJakarta, kNow, "12pm", "", "2025-03-05 12:00:00", {"12pm"}},
    {kJakarta, kNow, "0 pm", "", "2025-03-05 12:00:00", {"0 pm"}},
    {kJakarta, kNow, "9 pagi", "", "2025-03-05 09:00:00", {"9 pagi"}},
    {kJakarta, kNow, "9pagi", "9pagi", std::nullopt, {}},
    // An invalid time stays in the title and ends the search for a time.
    {kJakarta, kNow, "jam 12 malam", "jam 12 malam", std::nullopt, {}},
    {kJakarta, kNow, "jam 25 9am", "jam 25 9am", std::nullopt, {}},
    {kJakarta, kNow, "13 pm", "13 pm", std::nullopt, {}},
    {kJakarta, kNow, "besok jam 9:75", "jam 9:75", "2025-03-06", {"besok"}},
    // Priority, tags and project; removal takes every exact occurrence.
    {kJakarta, kNow, "p5 P2 p3", "p5 p3", std::nullopt, {"P2"}, 2},
    {kJakarta, kNow, "p1 meeting sp1ke", "meeting ske", std::nullopt, {"p1"}, 1},
    {kJakarta, kNow, "#a #b #a", "", std::nullopt, {"#a", "#b", "#a"}, std::nullopt, Texts{"a", "b", "a"}},
    {kJakarta,
     kNow,
     "fix issue#12 #Bug-fix",
     "fix issue",
     std::nullopt,
     {"#12", "#Bug-fix"},
     std::nullopt,
     Texts{"12", "Bug-fix"}},
    {kJakarta,
     kNow,
     "note@home @work",
     "note @work",
     std::nullopt,
     {"@home"},
     std::nullopt,
     std::nullopt,
     "home"},
    {kJakarta,
     kNow,
     "Beli\u3000susu\u00a0 #dapur\n",
     "Beli susu",
     std::nullopt,
     {"#dapur"},
     std::nullopt,
     Texts{"dapur"}},
    // Day words count calendar days of the local zone, across a change of daylight saving time too.
    {kNewYork, "2025-03-09T04:30:00Z", "besok", "", "2025-03-09", {"besok"}},
    {kNewYork, "2025-03-09T04:30:00Z", "lusa jam 8", "", "2025-03-10 08:00:00", {"lusa", "jam 8"}},
    {kNewYork, "2025-03-09T04:30:00Z", "next week", "", "2025-03-15", {"next week"}},
    {kNewYork, "2025-11-02T04:30:00Z", "tomorrow", "", "2025-11-03", {"tomorrow"}},
};

TEST(QuickAddParser, ReadsDaysTimesPriorityTagsAndProject) {
  auto clock = std::make_shared<ManualClock>();
  set_process_clock(clock);
  for (const ParseCase& c : kCases) {
    testing::ScopedTimeZone zone(c.zone);
    clock->set_wall_time(parse_rfc3339(c.now).value());
    const NlpPreviewResult preview = parse_quick_add(c.input);
    const std::string label = std::string(c.zone) + " " + c.now + " '" + c.input + "'";
    EXPECT_EQ(preview.cleaned_title, c.title) << label;
    EXPECT_EQ(preview.due_date, c.due) << label;
    EXPECT_EQ(preview.detected_tokens, c.tokens) << label;
    EXPECT_EQ(preview.priority, c.priority) << label;
    EXPECT_EQ(preview.tags, c.tags) << label;
    EXPECT_EQ(preview.project_name, c.project) << label;
  }
  set_process_clock(std::make_shared<RealClock>());
}

TEST(QuickAddParser, ThePreviewKeepsItsKeysAndNulls) {
  EXPECT_EQ(
      json::write_value(parse_quick_add("")).dump(),
      R"({"cleanedTitle":"","dueDate":null,"detectedTokens":[],"priority":null,"tags":null,"projectName":null})");
}

TEST(ClockHours, DayPartWordsOnThe24HourClock) {
  struct Case {
    std::uint32_t hour;
    std::uint32_t minute;
    std::optional<std::string_view> suffix;
    std::optional<ClockTime> expected;
  };
  const Case cases[] = {
      {0, 0, std::nullopt, ClockTime{0, 0}}, {23, 59, std::nullopt, ClockTime{23, 59}},
      {24, 0, std::nullopt, std::nullopt},   {9, 60, std::nullopt, std::nullopt},
      {12, 0, "am", ClockTime{0, 0}},        {11, 5, "AM", ClockTime{11, 5}},
      {12, 0, "pagi", ClockTime{0, 0}},      {13, 0, "pagi", std::nullopt},
      {0, 0, "pm", ClockTime{12, 0}},        {12, 0, "PM", ClockTime{12, 0}},
      {11, 0, "pm", ClockTime{23, 0}},       {13, 0, "pm", std::nullopt},
      {12, 0, "siang", ClockTime{12, 0}},    {11, 0, "siang", ClockTime{11, 0}},
      {1, 0, "siang", ClockTime{13, 0}},     {5, 0, "siang", ClockTime{17, 0}},
      {6, 0, "siang", std::nullopt},         {12, 0, "sore", std::nullopt},
      {3, 0, "sore", ClockTime{15, 0}},      {6, 0, "Sore", ClockTime{18, 0}},
      {17, 0, "sore", ClockTime{17, 0}},     {7, 0, "sore", std::nullopt},
      {12, 0, "malam", std::nullopt},        {6, 0, "malam", ClockTime{18, 0}},
      {11, 0, "malam", ClockTime{23, 0}},    {23, 0, "malam", ClockTime{23, 0}},
      {5, 0, "malam", std::nullopt},         {9, 0, "noon", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(to_24_hour(c.hour, c.minute, c.suffix), c.expected)
        << c.hour << ":" << c.minute << " " << c.suffix.value_or("(none)");
}

}  // namespace
}  // namespace tavrelo::tasks::tests
