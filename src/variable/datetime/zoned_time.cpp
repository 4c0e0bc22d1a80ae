#include "variable/datetime/zoned_time.h"

#include <ctime>

namespace tavrelo::variable::datetime {

ZonedTime in_local_zone(Instant instant) {
  const auto utc = std::chrono::floor<std::chrono::seconds>(instant);
  const std::time_t seconds = utc.time_since_epoch().count();
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) {
    // Only a year beyond the C library's int can fail; supported instants never do.
    return ZonedTime{date::local_seconds{utc.time_since_epoch()}, std::chrono::seconds::zero(), "UTC"};
  }
  const std::chrono::seconds offset{local.tm_gmtoff};
  return ZonedTime{date::local_seconds{utc.time_since_epoch() + offset}, offset,
                   local.tm_zone != nullptr ? local.tm_zone : ""};
}

}  // namespace tavrelo::variable::datetime
