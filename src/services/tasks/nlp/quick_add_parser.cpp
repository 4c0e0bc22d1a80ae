#include "services/tasks/nlp/quick_add_parser.h"

#include <array>
#include <cstdio>
#include <functional>

#include "services/tasks/nlp/clock_hours.h"
#include "services/tasks/nlp/quick_add_patterns.h"
#include "services/tasks/store/task_dates.h"
#include "utils/ascii.h"
#include "utils/utf8.h"

namespace tavrelo::tasks {

namespace {

// The line being parsed and what has been taken from it so far.
class WorkingTitle {
 public:
  explicit WorkingTitle(std::string_view input) : text_(input) {}

  const std::string& text() const { return text_; }
  std::vector<std::string>& tokens() { return tokens_; }

  // Records the fragment and deletes every occurrence of its exact text.
  void remove(std::string fragment) {
    utf8::replace_all(text_, fragment, "");
    tokens_.push_back(std::move(fragment));
  }

 private:
  std::string text_;
  std::vector<std::string> tokens_;
};

struct DayRule {
  const Regex& (*pattern)();
  int days;
};

// A "tomorrow" that ends "day after tomorrow" belongs to that phrase.
bool ends_day_after_tomorrow(std::string_view text, const RegexMatch& tomorrow) {
  for (const RegexMatch& phrase : patterns::lusa().find_all(text))
    if (phrase.start() <= tomorrow.start() && tomorrow.end() <= phrase.end()) return true;
  return false;
}

std::optional<RegexMatch> find_day_word(const DayRule& rule, std::string_view text) {
  const Regex& pattern = rule.pattern();
  if (rule.pattern != &patterns::besok) return pattern.find(text);
  auto match = pattern.find(text);
  while (match && ends_day_after_tomorrow(text, *match)) match = pattern.find(text, match->end());
  return match;
}

std::optional<dates::Date> take_day(WorkingTitle& title, dates::Date today) {
  static constexpr std::array<DayRule, 4> kDayRules{
      {{&patterns::hari_ini, 0}, {&patterns::besok, 1}, {&patterns::lusa, 2}, {&patterns::minggu_depan, 7}}};
  for (const DayRule& rule : kDayRules) {
    if (auto match = find_day_word(rule, title.text())) {
      title.remove(std::string(match->text()));
      return dates::add_days(today, rule.days);
    }
  }
  return std::nullopt;
}

// A group of ASCII digits as a number; anything else counts as 0.
std::uint32_t group_number(std::optional<std::string_view> group) {
  if (!group || group->empty()) return 0;
  std::uint32_t value = 0;
  for (char c : *group) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return value;
}

std::optional<ClockTime> take_time(WorkingTitle& title) {
  static constexpr std::array<const Regex& (*)(), 3> kTimePatterns{&patterns::jam, &patterns::ampm,
                                                                   &patterns::time_suffix};
  for (const auto pattern : kTimePatterns) {
    const auto match = pattern().find(title.text());
    if (!match) continue;
    // The first kind of time found decides, valid or not.
    const auto time =
        to_24_hour(group_number(match->group(1)), group_number(match->group(2)), match->group(3));
    if (time) title.remove(std::string(match->text()));
    return time;
  }
  return std::nullopt;
}

std::optional<std::int64_t> take_priority(WorkingTitle& title) {
  const auto match = patterns::priority().find(title.text());
  if (!match) return std::nullopt;
  const std::int64_t priority = (*match->group(1))[0] - '0';
  title.remove(std::string(match->text()));
  return priority;
}

std::optional<std::vector<std::string>> take_tags(WorkingTitle& title) {
  const std::string before = title.text();
  std::vector<std::string> tags;
  for (const RegexMatch& match : patterns::tag().find_all(before)) {
    tags.emplace_back(*match.group(1));
    title.remove(std::string(match.text()));
  }
  if (tags.empty()) return std::nullopt;
  return tags;
}

std::optional<std::string> take_project(WorkingTitle& title) {
  const auto match = patterns::project().find(title.text());
  if (!match) return std::nullopt;
  std::string name(*match->group(1));
  title.remove(std::string(match->text()));
  return name;
}

std::string due_text(dates::Date date, const std::optional<ClockTime>& time) {
  std::string text = dates::format_iso_date(date);
  if (!time) return text;
  char clock[16];
  std::snprintf(clock, sizeof clock, " %02u:%02u:00", time->hour, time->minute);
  return text + clock;
}

}  // namespace

NlpPreviewResult parse_quick_add(std::string_view input) {
  const dates::Date today = local_today();
  WorkingTitle title(input);
  NlpPreviewResult preview;
  const auto day = take_day(title, today);
  const auto time = take_time(title);
  preview.priority = take_priority(title);
  preview.tags = take_tags(title);
  preview.project_name = take_project(title);
  preview.cleaned_title = utf8::collapse_white_space(title.text());
  preview.detected_tokens = std::move(title.tokens());
  if (day) {
    preview.due_date = due_text(*day, time);
  } else if (time) {
    preview.due_date = due_text(local_today(), time);  // the date read again, as the time is
  }
  return preview;
}

}  // namespace tavrelo::tasks
