#pragma once

#include <optional>
#include <string_view>

#include "variable/datetime/zoned_time.h"

namespace tavrelo::variable::datetime {

// The instant in the zone of the system tz database named exactly `name` (case-sensitive,
// aliases such as "US/Eastern" included): its wall time, offset and abbreviation at that instant.
// Nothing when no zone has that name or its data cannot be read.
std::optional<ZonedTime> in_named_zone(std::string_view name, Instant instant);

}  // namespace tavrelo::variable::datetime
