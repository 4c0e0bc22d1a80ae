#include "variable/datetime/shift.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

#include "variable/datetime/datetime_patterns.h"

namespace tavrelo::variable::datetime {
namespace {

using std::int64_t;

constexpr int64_t kMillisecondsPerDay = 86'400'000;
constexpr int64_t kMaxMilliseconds = std::numeric_limits<int64_t>::max();

bool in_shift_range(int64_t milliseconds) {
  return milliseconds >= -kMaxMilliseconds;
}

// Years and months are fixed numbers of days, multiplied into days first.
std::optional<int64_t> unit_days(char unit) {
  switch (unit) {
    case 'y':
      return 365;
    case 'M':
      return 30;
    case 'w':
      return 7;
    case 'd':
      return 1;
    default:
      return std::nullopt;
  }
}

int64_t unit_milliseconds_below_day(char unit) {
  switch (unit) {
    case 'h':
      return 3'600'000;
    case 'm':
      return 60'000;
    case 's':
      return 1'000;
    default:
      return 1;  // 'z'
  }
}

std::optional<int64_t> checked_multiply(int64_t a, int64_t b) {
  int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product) || !in_shift_range(product)) return std::nullopt;
  return product;
}

// The part's length in milliseconds; nothing when its digits or its value do not fit.
std::optional<int64_t> part_milliseconds(std::string_view sign, std::string_view digits, char unit) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  if (sign == "-") value = -value;

  if (const auto days = unit_days(unit)) {
    const auto day_count = checked_multiply(value, *days);
    if (!day_count) return std::nullopt;
    return checked_multiply(*day_count, kMillisecondsPerDay);
  }
  return checked_multiply(value, unit_milliseconds_below_day(unit));
}

}  // namespace

Shift parse_datetime_shift(std::string_view text) {
  const Regex* parts = shift_part_pattern();
  if (text.empty() || parts == nullptr) return Shift::zero();

  int64_t total = 0;
  for (const RegexMatch& part : parts->find_all(text)) {
    const auto length = part_milliseconds(*part.group(1), *part.group(2), part.group(3)->front());
    int64_t sum = 0;
    if (__builtin_add_overflow(total, length.value_or(0), &sum) || !in_shift_range(sum)) return Shift::zero();
    total = sum;
  }
  return Shift{total};
}

Instant apply_shift(Instant from, Shift shift) {
  int64_t moved = 0;
  if (__builtin_add_overflow(from.time_since_epoch().count(), shift.count(), &moved)) return from;
  const Instant result{std::chrono::milliseconds{moved}};
  return is_supported_instant(result) ? result : from;
}

}  // namespace tavrelo::variable::datetime
