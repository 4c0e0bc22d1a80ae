#include "utils/rfc3339.h"

#include <date/date.h>

#include <cstdio>
#include <ctime>

namespace tavrelo {

namespace {

using std::chrono::nanoseconds;

constexpr std::string_view kPrematureEnd = "premature end of input";
constexpr std::string_view kInvalidCharacters = "input contains invalid characters";
constexpr std::string_view kOutOfRange = "input is out of range";
constexpr std::string_view kBeyondTheClock =
    "input is out of range (the clock holds 1677-09-21T00:12:44Z to 2262-04-11T23:47:15Z)";

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  Result<int> digits(std::size_t count) {
    if (position_ + count > text_.size()) return Error(std::string(kPrematureEnd));
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char c = text_[position_ + i];
      if (c < '0' || c > '9') return Error(std::string(kInvalidCharacters));
      value = value * 10 + (c - '0');
    }
    position_ += count;
    return value;
  }

  Status expect(std::string_view accepted) {
    if (position_ >= text_.size()) return Error(std::string(kPrematureEnd));
    if (accepted.find(text_[position_]) == std::string_view::npos)
      return Error(std::string(kInvalidCharacters));
    ++position_;
    return {};
  }

  bool take(char c) {
    if (position_ < text_.size() && text_[position_] == c) {
      ++position_;
      return true;
    }
    return false;
  }

  // Nanoseconds of a fraction of one or more digits; digits after the ninth are dropped.
  Result<nanoseconds> fraction() {
    std::int64_t nanos = 0;
    std::size_t count = 0;
    while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') {
      if (count < 9) nanos = nanos * 10 + (text_[position_] - '0');
      ++count;
      ++position_;
    }
    if (count == 0)
      return Error(position_ < text_.size() ? std::string(kInvalidCharacters) : std::string(kPrematureEnd));
    for (std::size_t i = count; i < 9; ++i) nanos *= 10;
    return nanoseconds(nanos);
  }

  bool at_end() const { return position_ == text_.size(); }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

// Minutes east of UTC.
Result<std::chrono::minutes> read_offset(Scanner& scanner) {
  if (scanner.take('Z') || scanner.take('z')) return std::chrono::minutes(0);
  const bool west = scanner.take('-');
  if (!west) TAVRELO_TRY(scanner.expect("+"));
  TAVRELO_ASSIGN_OR_RETURN(int hours, scanner.digits(2));
  TAVRELO_TRY(scanner.expect(":"));
  TAVRELO_ASSIGN_OR_RETURN(int minutes, scanner.digits(2));
  if (hours > 23 || minutes > 59) return Error(std::string(kOutOfRange));
  const std::chrono::minutes offset(hours * 60 + minutes);
  return west ? -offset : offset;
}

std::string fraction_text(nanoseconds nanos, SecondFraction fraction) {
  const auto value = nanos.count();
  int digits = 0;
  switch (fraction) {
    case SecondFraction::None:
      return {};
    case SecondFraction::Millis:
      digits = 3;
      break;
    case SecondFraction::Micros:
      digits = 6;
      break;
    case SecondFraction::Nanos:
      digits = 9;
      break;
    case SecondFraction::Shortest:
      if (value == 0) return {};
      digits = value % 1'000'000 == 0 ? 3 : value % 1'000 == 0 ? 6 : 9;
      break;
  }
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, ".%09lld", static_cast<long long>(value));
  return std::string(buffer, static_cast<std::size_t>(1 + digits));
}

// "YYYY-MM-DDTHH:MM:SS[.fraction]" of `time` read as a wall clock, without any offset.
std::string date_time_text(std::chrono::time_point<std::chrono::system_clock, nanoseconds> time,
                           SecondFraction fraction) {
  const auto day = date::floor<date::days>(time);
  const date::year_month_day ymd(day);
  const date::hh_mm_ss<nanoseconds> clock_time(time - day);
  const auto whole_seconds = clock_time.seconds().count();
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02ld:%02ld:%02lld", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<long>(clock_time.hours().count()),
                static_cast<long>(clock_time.minutes().count()), static_cast<long long>(whole_seconds));
  return buffer + fraction_text(clock_time.subseconds(), fraction);
}

// "+HH:MM" or "-HH:MM" for an offset east of UTC in seconds (seconds of an offset are dropped).
std::string offset_text(long offset_seconds) {
  const long minutes = (offset_seconds < 0 ? -offset_seconds : offset_seconds) / 60;
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%c%02ld:%02ld", offset_seconds < 0 ? '-' : '+', minutes / 60,
                minutes % 60);
  return buffer;
}

}  // namespace

std::string format_rfc3339(Clock::WallTime time, SecondFraction fraction, UtcOffset offset) {
  return date_time_text(std::chrono::time_point_cast<nanoseconds>(time), fraction) +
         (offset == UtcOffset::Zulu ? "Z" : "+00:00");
}

std::string format_local_rfc3339(Clock::WallTime time, SecondFraction fraction) {
  const std::time_t seconds =
      std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
  std::tm local{};
  const long offset = localtime_r(&seconds, &local) != nullptr ? local.tm_gmtoff : 0;
  return date_time_text(std::chrono::time_point_cast<nanoseconds>(time) + std::chrono::seconds(offset),
                        fraction) +
         offset_text(offset);
}

std::string now_rfc3339() {
  return format_rfc3339(process_clock().now());
}

Result<Clock::WallTime> parse_rfc3339(std::string_view text) {
  Scanner scanner(text);
  TAVRELO_ASSIGN_OR_RETURN(int year, scanner.digits(4));
  TAVRELO_TRY(scanner.expect("-"));
  TAVRELO_ASSIGN_OR_RETURN(int month, scanner.digits(2));
  TAVRELO_TRY(scanner.expect("-"));
  TAVRELO_ASSIGN_OR_RETURN(int day, scanner.digits(2));
  TAVRELO_TRY(scanner.expect("Tt "));
  TAVRELO_ASSIGN_OR_RETURN(int hour, scanner.digits(2));
  TAVRELO_TRY(scanner.expect(":"));
  TAVRELO_ASSIGN_OR_RETURN(int minute, scanner.digits(2));
  TAVRELO_TRY(scanner.expect(":"));
  TAVRELO_ASSIGN_OR_RETURN(int second, scanner.digits(2));
  nanoseconds fraction{0};
  if (scanner.take('.')) {
    TAVRELO_ASSIGN_OR_RETURN(fraction, scanner.fraction());
  }
  TAVRELO_ASSIGN_OR_RETURN(std::chrono::minutes offset, read_offset(scanner));
  if (!scanner.at_end()) return Error("trailing input");

  const date::year_month_day ymd{date::year(year), date::month(static_cast<unsigned>(month)),
                                 date::day(static_cast<unsigned>(day))};
  // A leap second (:60) is accepted and lands on the first instant of the next minute.
  if (!ymd.ok() || hour > 23 || minute > 59 || second > 60) return Error(std::string(kOutOfRange));
  // Whole seconds first: a time the wall clock's finer unit cannot hold is refused instead of
  // wrapping to another date.
  const auto whole = date::sys_days(ymd) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
                     std::chrono::seconds(second) - offset;
  if (whole < std::chrono::ceil<std::chrono::seconds>(Clock::WallTime::min()) ||
      whole >= std::chrono::floor<std::chrono::seconds>(Clock::WallTime::max()))
    return Error(std::string(kBeyondTheClock));
  return std::chrono::time_point_cast<Clock::WallTime::duration>(whole) +
         std::chrono::duration_cast<Clock::WallTime::duration>(fraction);
}

}  // namespace tavrelo
