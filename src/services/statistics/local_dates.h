#pragma once

#include "utils/local_dates.h"

namespace tavrelo::statistics {

using dates::add_days;
using dates::Date;
using dates::format_iso_date;
using dates::local_date_of;
using dates::parse_iso_date;

}  // namespace tavrelo::statistics
