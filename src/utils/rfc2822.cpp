#include "utils/rfc2822.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "utils/ascii.h"

namespace tavrelo {

namespace {

constexpr std::string_view kInvalid = "invalid RFC 2822 date";

constexpr std::array<std::string_view, 7> kDayNames{"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
constexpr std::array<std::string_view, 12> kMonthNames{"jan", "feb", "mar", "apr", "may", "jun",
                                                       "jul", "aug", "sep", "oct", "nov", "dec"};

struct NamedZone {
  std::string_view name;
  int offset_hours;
};
constexpr std::array<NamedZone, 10> kNamedZones{{{"ut", 0},
                                                 {"gmt", 0},
                                                 {"edt", -4},
                                                 {"est", -5},
                                                 {"cdt", -5},
                                                 {"cst", -6},
                                                 {"mdt", -6},
                                                 {"mst", -7},
                                                 {"pdt", -7},
                                                 {"pst", -8}}};

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::vector<std::string_view> blank_separated(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && is_blank(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !is_blank(text[at])) ++at;
    if (at > start) words.push_back(text.substr(start, at - start));
  }
  return words;
}

std::optional<int> number(std::string_view digits, std::size_t min_length, std::size_t max_length) {
  if (digits.size() < min_length || digits.size() > max_length) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

template <std::size_t N>
std::optional<std::size_t> index_of_name(const std::array<std::string_view, N>& names,
                                         std::string_view word) {
  const std::string lower = ascii::lower(word);
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == lower) return i;
  return std::nullopt;
}

std::optional<int> year_of(std::string_view word) {
  const auto year = number(word, 2, 4);
  if (!year) return std::nullopt;
  if (word.size() == 2) return *year < 50 ? 2000 + *year : 1900 + *year;
  if (word.size() == 3) return 1900 + *year;
  return year;
}

std::optional<std::chrono::seconds> time_of_day(std::string_view word) {
  std::vector<int> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = word.find(':', start);
    const auto part = number(word.substr(start, colon - start), 2, 2);
    if (!part) return std::nullopt;
    parts.push_back(*part);
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  const int seconds = parts.size() == 3 ? parts[2] : 0;
  if (parts[0] > 23 || parts[1] > 59 || seconds > 59) return std::nullopt;
  return std::chrono::hours(parts[0]) + std::chrono::minutes(parts[1]) + std::chrono::seconds(seconds);
}

// East of UTC is positive.
std::optional<std::chrono::minutes> zone_offset(std::string_view word) {
  if (word.size() == 5 && (word[0] == '+' || word[0] == '-')) {
    const auto hours = number(word.substr(1, 2), 2, 2);
    const auto minutes = number(word.substr(3, 2), 2, 2);
    if (!hours || !minutes || *minutes > 59) return std::nullopt;
    const std::chrono::minutes offset(*hours * 60 + *minutes);
    return word[0] == '-' ? -offset : offset;
  }
  const std::string lower = ascii::lower(word);
  for (const NamedZone& zone : kNamedZones)
    if (zone.name == lower) return std::chrono::hours(zone.offset_hours);
  if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z' && lower[0] != 'j')
    return std::chrono::minutes(0);
  return std::nullopt;
}

}  // namespace

Result<Clock::WallTime> parse_rfc2822(std::string_view text) {
  if (const std::size_t comma = text.find(','); comma != std::string_view::npos) {
    const auto words = blank_separated(text.substr(0, comma));
    if (words.size() != 1 || !index_of_name(kDayNames, words[0])) return Error(std::string(kInvalid));
    text.remove_prefix(comma + 1);
  }
  const auto words = blank_separated(text);
  if (words.size() != 5) return Error(std::string(kInvalid));
  const auto day = number(words[0], 1, 2);
  const auto month = index_of_name(kMonthNames, words[1]);
  const auto year = year_of(words[2]);
  const auto time = time_of_day(words[3]);
  const auto offset = zone_offset(words[4]);
  if (!day || !month || !year || !time || !offset) return Error(std::string(kInvalid));
  const std::chrono::year_month_day date{std::chrono::year(*year),
                                         std::chrono::month(static_cast<unsigned>(*month + 1)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  if (!date.ok()) return Error(std::string(kInvalid));
  return Clock::WallTime(std::chrono::sys_days(date) + *time - *offset);
}

}  // namespace tavrelo
