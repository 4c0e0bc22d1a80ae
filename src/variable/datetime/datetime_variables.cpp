#include "variable/datetime/datetime_variables.h"

#include <ctime>
#include <optional>
#include <string_view>

#include "variable/datetime/datetime_patterns.h"
#include "variable/datetime/localized_format.h"
#include "variable/datetime/moment/moment_to_strftime.h"
#include "variable/datetime/shift.h"
#include "variable/datetime/zone_lookup.h"

namespace tavrelo::variable::datetime {
namespace {

void replace_every(std::string& text, std::string_view needle, std::string_view value) {
  std::string result;
  std::size_t position = 0;
  for (std::size_t found = text.find(needle); found != std::string::npos;
       found = text.find(needle, position)) {
    result.append(text, position, found - position);
    result += value;
    position = found + needle.size();
  }
  if (position == 0) return;
  result.append(text, position);
  text = std::move(result);
}

std::optional<std::string> formatted(const ZonedTime& time, std::string_view format,
                                     std::string_view locale) {
  auto text = format_with_locale(time, format, locale);
  if (!text) return std::nullopt;  // the variable stays as written
  return std::move(text).value();
}

std::optional<std::string> local_value(const Clock& clock, Shift shift, std::string_view format) {
  return formatted(in_local_zone(apply_shift(current_instant(clock), shift)), format, "");
}

// The matches come from the text as the step begins; each one's value replaces every occurrence
// of its whole text, so identical variables share the value computed at the first.
template <typename ValueOf>
void replace_matches(std::string& text, const Regex* pattern, ValueOf value_of) {
  if (pattern == nullptr) return;
  const std::string snapshot = text;
  for (const RegexMatch& match : pattern->find_all(snapshot)) {
    // Already replaced together with an identical variable.
    if (text.find(match.text()) == std::string::npos) continue;
    if (const auto value = value_of(match)) replace_every(text, match.text(), *value);
  }
}

void replace_fixed(std::string& text, std::string_view variable, std::string_view format,
                   const Clock& clock) {
  if (text.find(variable) == std::string::npos) return;
  if (const auto value = local_value(clock, Shift::zero(), format)) replace_every(text, variable, *value);
}

std::optional<std::string> advanced_value(const RegexMatch& match, const Clock& clock) {
  const std::string format = moment_to_strftime(*match.group(1));
  const Instant instant = apply_shift(current_instant(clock), parse_datetime_shift(*match.group(2)));
  const auto zone_name = match.group(4);
  std::optional<ZonedTime> time = zone_name ? in_named_zone(*zone_name, instant) : std::nullopt;
  if (!time) time = in_local_zone(instant);  // no zone, or a name no zone has
  return formatted(*time, format, *match.group(3));
}

bool starts_with_shift_sign(const RegexMatch& match) {
  return match.text().starts_with("#{dateTime:+") || match.text().starts_with("#{dateTime:-");
}

}  // namespace

void expand_datetime_variables(std::string& text, const Clock& clock) {
  if (text.find("#{") == std::string::npos) return;
  // Picks up a change of the system zone (or of TZ) since the last expansion.
  tzset();

  replace_fixed(text, "#{date}", "%Y-%m-%d", clock);
  replace_fixed(text, "#{time}", "%H:%M:%S", clock);
  replace_matches(text, advanced_pattern(),
                  [&](const RegexMatch& match) { return advanced_value(match, clock); });
  replace_matches(text, shifted_pattern(), [&](const RegexMatch& match) {
    return local_value(clock, parse_datetime_shift(*match.group(1)), *match.group(2));
  });
  const auto current_value = [&](const RegexMatch& match) {
    return local_value(clock, Shift::zero(), *match.group(1));
  };
  replace_matches(text, plain_pattern(), [&](const RegexMatch& match) -> std::optional<std::string> {
    // A shifted form that the previous step could not read is not a format.
    if (starts_with_shift_sign(match)) return std::nullopt;
    return current_value(match);
  });
  replace_matches(text, date_pattern(), current_value);
  replace_matches(text, time_pattern(), current_value);
}

}  // namespace tavrelo::variable::datetime
