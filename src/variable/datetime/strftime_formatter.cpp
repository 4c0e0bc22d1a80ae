#include "variable/datetime/strftime_formatter.h"

#include <date/date.h>
#include <date/iso_week.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace tavrelo::variable::datetime {
namespace {

using std::int64_t;

enum class Padding { Default, None, Spaces, Zeros };

// The calendar fields of a wall-clock time, derived once per format.
struct Fields {
  explicit Fields(const ZonedTime& time)
      : day(std::chrono::floor<date::days>(time.wall)),
        calendar_date(day),
        weekday(day),
        clock(time.wall - day),
        day_of_year((day - date::local_days{calendar_date.year() / date::January / 1}).count() + 1),
        iso(day) {}

  date::local_days day;
  date::year_month_day calendar_date;
  date::weekday weekday;
  date::hh_mm_ss<std::chrono::seconds> clock;
  int64_t day_of_year;  // 1-based
  iso_week::year_weeknum_weekday iso;

  int64_t year() const { return int{calendar_date.year()}; }
  int64_t hour() const { return clock.hours().count(); }
  int64_t hour12() const { return hour() % 12 == 0 ? 12 : hour() % 12; }
  int64_t sunday_based_weekday() const { return weekday.c_encoding(); }
  int64_t monday_based_weekday() const { return weekday.iso_encoding() - 1; }
};

int64_t floor_div(int64_t value, int64_t divisor) {
  return value / divisor - ((value % divisor != 0 && value < 0) ? 1 : 0);
}
int64_t floor_mod(int64_t value, int64_t divisor) {
  return value - floor_div(value, divisor) * divisor;
}

void append_number(std::string& out, int64_t value, int width, char default_fill, Padding padding) {
  if (value < 0) out += '-';
  const std::string digits = std::to_string(value < 0 ? -value : value);
  const char fill = padding == Padding::Zeros ? '0' : padding == Padding::Spaces ? ' ' : default_fill;
  if (padding != Padding::None && static_cast<int>(digits.size()) < width)
    out.append(width - digits.size(), fill);
  out += digits;
}

void append_offset(std::string& out, std::chrono::seconds offset, bool with_colon) {
  const int64_t minutes = std::llabs(offset.count()) / 60;
  out += offset.count() < 0 ? '-' : '+';
  append_number(out, minutes / 60, 2, '0', Padding::Default);
  if (with_colon) out += ':';
  append_number(out, minutes % 60, 2, '0', Padding::Default);
}

std::optional<Padding> padding_flag(char flag) {
  switch (flag) {
    case '-':
      return Padding::None;
    case '_':
      return Padding::Spaces;
    case '0':
      return Padding::Zeros;
    default:
      return std::nullopt;
  }
}

// Layouts that stand for a sequence of other specifiers.
std::optional<std::string_view> composite_layout(char conversion) {
  switch (conversion) {
    case 'c':
      return "%a %b %e %H:%M:%S %Y";
    case 'D':
    case 'x':
      return "%m/%d/%y";
    case 'F':
      return "%Y-%m-%d";
    case 'r':
      return "%I:%M:%S %p";
    case 'R':
      return "%H:%M";
    case 'T':
    case 'X':
      return "%H:%M:%S";
    default:
      return std::nullopt;
  }
}

class Formatter {
 public:
  Formatter(const ZonedTime& time, const LocaleNames& names) : time_(time), names_(names), fields_(time) {}

  Status append(std::string_view format, std::string& out) const {
    std::size_t position = 0;
    while (position < format.size()) {
      const std::size_t percent = format.find('%', position);
      out.append(format.substr(position, percent - position));
      if (percent == std::string_view::npos) break;
      position = percent + 1;
      TAVRELO_TRY(append_specifier(format, position, out));
    }
    return {};
  }

 private:
  // Reads flags, an optional ":" and the conversion at `position` (just after a "%").
  Status append_specifier(std::string_view format, std::size_t& position, std::string& out) const {
    Padding padding = Padding::Default;
    while (position < format.size()) {
      const auto flag = padding_flag(format[position]);
      if (!flag) break;
      padding = *flag;
      ++position;
    }
    const bool colon = position < format.size() && format[position] == ':';
    if (colon) ++position;
    if (position >= format.size()) return make_error("format ends inside a specifier");

    const char conversion = format[position++];
    if (colon && conversion != 'z') return make_error(std::string("unknown specifier %:") + conversion);
    if (const auto layout = composite_layout(conversion)) return append(*layout, out);
    if (const auto text = text_field(conversion)) {
      out += *text;
      return {};
    }
    if (const auto number = numeric_field(conversion)) {
      append_number(out, number->value, number->width, number->fill, padding);
      return {};
    }
    if (conversion == 'z') {
      append_offset(out, time_.offset, colon);
      return {};
    }
    return make_error(std::string("unknown specifier %") + conversion);
  }

  std::optional<std::string_view> text_field(char conversion) const {
    const auto month = static_cast<unsigned>(fields_.calendar_date.month()) - 1;
    const auto weekday = static_cast<std::size_t>(fields_.sunday_based_weekday());
    const bool morning = fields_.hour() < 12;
    switch (conversion) {
      case 'a':
        return names_.short_weekdays[weekday];
      case 'A':
        return names_.weekdays[weekday];
      case 'b':
      case 'h':
        return names_.short_months[month];
      case 'B':
        return names_.months[month];
      case 'p':
        return morning ? names_.am : names_.pm;
      case 'P':
        return morning ? names_.am_lower : names_.pm_lower;
      case 'Z':
        return time_.abbreviation;
      case 'n':
        return "\n";
      case 't':
        return "\t";
      case '%':
        return "%";
      default:
        return std::nullopt;
    }
  }

  struct Number {
    int64_t value;
    int width;
    char fill;
  };

  std::optional<Number> numeric_field(char conversion) const {
    const int64_t year = fields_.year();
    const int64_t iso_year = int{fields_.iso.year()};
    const int64_t zero_based_day = fields_.day_of_year - 1;
    switch (conversion) {
      case 'Y':
        return Number{year, 4, '0'};
      case 'C':
        return Number{floor_div(year, 100), 2, '0'};
      case 'y':
        return Number{floor_mod(year, 100), 2, '0'};
      case 'G':
        return Number{iso_year, 4, '0'};
      case 'g':
        return Number{floor_mod(iso_year, 100), 2, '0'};
      case 'V':
        return Number{static_cast<unsigned>(fields_.iso.weeknum()), 2, '0'};
      case 'm':
        return Number{static_cast<unsigned>(fields_.calendar_date.month()), 2, '0'};
      case 'd':
        return Number{static_cast<unsigned>(fields_.calendar_date.day()), 2, '0'};
      case 'e':
        return Number{static_cast<unsigned>(fields_.calendar_date.day()), 2, ' '};
      case 'j':
        return Number{fields_.day_of_year, 3, '0'};
      case 'H':
        return Number{fields_.hour(), 2, '0'};
      case 'k':
        return Number{fields_.hour(), 2, ' '};
      case 'I':
        return Number{fields_.hour12(), 2, '0'};
      case 'l':
        return Number{fields_.hour12(), 2, ' '};
      case 'M':
        return Number{fields_.clock.minutes().count(), 2, '0'};
      case 'S':
        return Number{fields_.clock.seconds().count(), 2, '0'};
      case 'u':
        return Number{fields_.monday_based_weekday() + 1, 1, '0'};
      case 'w':
        return Number{fields_.sunday_based_weekday(), 1, '0'};
      case 'U':
        return Number{(zero_based_day + 7 - fields_.sunday_based_weekday()) / 7, 2, '0'};
      case 'W':
        return Number{(zero_based_day + 7 - fields_.monday_based_weekday()) / 7, 2, '0'};
      case 's':
        return Number{time_.utc().time_since_epoch().count(), 1, '0'};
      default:
        return std::nullopt;
    }
  }

  const ZonedTime& time_;
  const LocaleNames& names_;
  Fields fields_;
};

}  // namespace

Result<std::string> format_strftime(std::string_view format, const ZonedTime& time,
                                    const LocaleNames& names) {
  std::string out;
  out.reserve(format.size() + 16);
  TAVRELO_TRY(Formatter(time, names).append(format, out));
  return out;
}

}  // namespace tavrelo::variable::datetime
