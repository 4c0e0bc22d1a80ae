#include "variable/script/date_format.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace tavrelo::variable::script {

namespace {

constexpr std::array<std::string_view, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonths = {"January", "February", "March",     "April",
                                                      "May",     "June",     "July",      "August",
                                                      "September", "October", "November", "December"};

enum class Padding { Default, None, Spaces, Zeros };

std::string pad_number(std::int64_t number, int width, char default_fill, Padding padding) {
  const bool negative = number < 0;
  std::string digits = std::to_string(negative ? -number : number);
  const char fill = padding == Padding::Spaces ? ' ' : padding == Padding::Zeros ? '0' : default_fill;
  if (padding != Padding::None && static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), fill);
  }
  return negative ? "-" + digits : digits;
}

// A week-based number glibc computes from the calendar fields ("%U", "%W", "%V", "%G", "%g").
std::int64_t week_field(const std::tm& calendar, char specifier) {
  const char format[3] = {'%', specifier, '\0'};
  char buffer[16] = {};
  std::strftime(buffer, sizeof buffer, format, &calendar);
  return std::strtoll(buffer, nullptr, 10);
}

std::string utc_offset(const std::tm& calendar, bool with_colon) {
  const long offset = calendar.tm_gmtoff;
  const long minutes = (offset < 0 ? -offset : offset) / 60;
  return std::string(offset < 0 ? "-" : "+") + pad_number(minutes / 60, 2, '0', Padding::Default) +
         (with_colon ? ":" : "") + pad_number(minutes % 60, 2, '0', Padding::Default);
}

std::string fraction(std::int64_t nanoseconds, int digits) {
  std::string text = pad_number(nanoseconds, 9, '0', Padding::Default);
  return text.substr(0, static_cast<std::size_t>(digits));
}

class Formatter {
 public:
  Formatter(std::string_view format, const LocalDateTime& time) : format_(format), time_(time) {}

  Result<std::string> run() {
    std::string out;
    for (std::size_t i = 0; i < format_.size(); ++i) {
      if (format_[i] != '%') {
        out += format_[i];
        continue;
      }
      TAVRELO_ASSIGN_OR_RETURN(std::string field, read_specifier(i));
      out += field;
    }
    return out;
  }

 private:
  Error invalid(std::size_t start, std::size_t end) const {
    return Error("Invalid date format specifier '" + std::string(format_.substr(start, end - start)) + "'");
  }

  // Reads the specifier starting at format_[i] == '%' and leaves i on its last character.
  Result<std::string> read_specifier(std::size_t& i) {
    const std::size_t start = i;
    Padding padding = Padding::Default;
    if (i + 1 < format_.size()) {
      const char flag = format_[i + 1];
      if (flag == '-') padding = Padding::None;
      if (flag == '_') padding = Padding::Spaces;
      if (flag == '0') padding = Padding::Zeros;
      if (padding != Padding::Default) ++i;
    }
    if (i + 1 >= format_.size()) return invalid(start, format_.size());
    const char specifier = format_[++i];
    if (specifier == '.' || (specifier >= '1' && specifier <= '9')) return read_fraction(start, i);
    if (specifier == ':') {
      if (i + 1 < format_.size() && format_[i + 1] == 'z') {
        ++i;
        return utc_offset(time_.calendar, true);
      }
      return invalid(start, i + 1);
    }
    auto field = field_text(specifier, padding);
    if (!field) return invalid(start, i + 1);
    return std::move(*field);
  }

  // "%.f", "%.3f", "%.6f", "%.9f", "%3f", "%6f", "%9f".
  Result<std::string> read_fraction(std::size_t start, std::size_t& i) {
    const bool dotted = format_[i] == '.';
    if (dotted) ++i;
    int digits = 0;
    if (i < format_.size() && (format_[i] == '3' || format_[i] == '6' || format_[i] == '9')) digits = format_[i++] - '0';
    if (i >= format_.size() || format_[i] != 'f' || (!dotted && digits == 0)) {
      return invalid(start, std::min(i + 1, format_.size()));
    }
    if (digits == 0) {
      const std::int64_t ns = time_.nanoseconds;
      digits = ns == 0 ? 0 : ns % 1'000'000 == 0 ? 3 : ns % 1'000 == 0 ? 6 : 9;
      if (digits == 0) return std::string();
    }
    return (dotted ? "." : "") + fraction(time_.nanoseconds, digits);
  }

  Result<std::string> composite(std::string_view format) const { return Formatter(format, time_).run(); }

  std::optional<std::string> field_text(char specifier, Padding padding) const {
    const std::tm& t = time_.calendar;
    const auto number = [&](std::int64_t value, int width, char fill = '0') {
      return pad_number(value, width, fill, padding);
    };
    const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    switch (specifier) {
      case 'Y': return number(t.tm_year + 1900LL, 4);
      case 'C': return number((t.tm_year + 1900LL) / 100, 2);
      case 'y': return number((t.tm_year + 1900LL) % 100, 2);
      case 'm': return number(t.tm_mon + 1, 2);
      case 'b': case 'h': return std::string(kMonths[static_cast<std::size_t>(t.tm_mon)].substr(0, 3));
      case 'B': return std::string(kMonths[static_cast<std::size_t>(t.tm_mon)]);
      case 'd': return number(t.tm_mday, 2);
      case 'e': return number(t.tm_mday, 2, ' ');
      case 'a': return std::string(kWeekdays[static_cast<std::size_t>(t.tm_wday)].substr(0, 3));
      case 'A': return std::string(kWeekdays[static_cast<std::size_t>(t.tm_wday)]);
      case 'w': return std::to_string(t.tm_wday);
      case 'u': return std::to_string(t.tm_wday == 0 ? 7 : t.tm_wday);
      case 'U': case 'W': case 'V': case 'g': return number(week_field(t, specifier), 2);
      case 'G': return number(week_field(t, specifier), 4);
      case 'j': return number(t.tm_yday + 1, 3);
      case 'H': return number(t.tm_hour, 2);
      case 'k': return number(t.tm_hour, 2, ' ');
      case 'I': return number(hour12, 2);
      case 'l': return number(hour12, 2, ' ');
      case 'M': return number(t.tm_min, 2);
      case 'S': return number(t.tm_sec, 2);
      case 'p': return std::string(t.tm_hour < 12 ? "AM" : "PM");
      case 'P': return std::string(t.tm_hour < 12 ? "am" : "pm");
      case 'f': return fraction(time_.nanoseconds, 9);
      case 'Z': return std::string(t.tm_zone != nullptr ? t.tm_zone : "");
      case 'z': return utc_offset(t, false);
      case 's': return std::to_string(time_.unix_seconds);
      case 't': return std::string("\t");
      case 'n': return std::string("\n");
      case '%': return std::string("%");
      case 'D': case 'x': return composite("%m/%d/%y").value_or("");
      case 'F': return composite("%Y-%m-%d").value_or("");
      case 'v': return composite("%e-%b-%Y").value_or("");
      case 'R': return composite("%H:%M").value_or("");
      case 'T': case 'X': return composite("%H:%M:%S").value_or("");
      case 'r': return composite("%I:%M:%S %p").value_or("");
      case 'c': return composite("%a %b %e %H:%M:%S %Y").value_or("");
      case '+': return composite("%Y-%m-%dT%H:%M:%S%.f%:z").value_or("");
      default: return std::nullopt;
    }
  }

  std::string_view format_;
  const LocalDateTime& time_;
};

}  // namespace

LocalDateTime to_local(std::chrono::system_clock::time_point moment) {
  const auto since_epoch = moment.time_since_epoch();
  auto seconds = std::chrono::floor<std::chrono::seconds>(since_epoch);
  LocalDateTime local;
  local.nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - seconds).count();
  local.unix_seconds = seconds.count();
  const std::time_t time = static_cast<std::time_t>(local.unix_seconds);
  localtime_r(&time, &local.calendar);
  return local;
}

Result<std::string> format_date_time(std::string_view format, const LocalDateTime& time) {
  return Formatter(format, time).run();
}

}  // namespace tavrelo::variable::script
