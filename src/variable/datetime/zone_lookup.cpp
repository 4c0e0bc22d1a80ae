#include "variable/datetime/zone_lookup.h"

#include <date/tz.h>

#include <exception>
#include <string>

namespace tavrelo::variable::datetime {

std::optional<ZonedTime> in_named_zone(std::string_view name, Instant instant) {
  if (name.empty()) return std::nullopt;
  const auto utc = std::chrono::floor<std::chrono::seconds>(instant);
  try {
    const date::sys_info info = date::locate_zone(std::string(name))->get_info(utc);
    return ZonedTime{date::local_seconds{utc.time_since_epoch() + info.offset}, info.offset, info.abbrev};
  } catch (const std::exception&) {
    // The library reports an unknown name, or a zone file it cannot read, only by throwing.
    return std::nullopt;
  }
}

}  // namespace tavrelo::variable::datetime
