#pragma once

#include <string>
#include <string_view>

#include "utils/result.h"
#include "variable/datetime/zoned_time.h"

namespace tavrelo::variable::datetime {

// Formats `time` with strftime-style `format`, using the month and day names and AM/PM words of
// `locale` when it names a known locale: first as a two-letter code resolves it, then exactly as
// written. An empty or unknown locale gives the English names. Fails only on a format the
// formatter rejects.
Result<std::string> format_with_locale(const ZonedTime& time, std::string_view format,
                                       std::string_view locale);

}  // namespace tavrelo::variable::datetime
