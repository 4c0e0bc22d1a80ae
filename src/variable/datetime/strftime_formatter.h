#pragma once

#include <string>
#include <string_view>

#include "utils/result.h"
#include "variable/datetime/locale_names.h"
#include "variable/datetime/zoned_time.h"

namespace tavrelo::variable::datetime {

// Formats `time` with the C library's strftime specifiers, names taken from `names`.
// Supported: %a %A %b %B %c %C %d %D %e %F %g %G %h %H %I %j %k %l %m %M %n %p %P %r %R %s %S %t
// %T %u %U %V %w %W %x %X %y %Y %z %:z %Z %%, with the padding flags "-" (none), "_" (spaces) and
// "0" (zeros). Whole layouts (%c, %x, %X, %r) are the POSIX ones in every locale. An unknown
// specifier or a "%" at the end is an error, never partial output.
Result<std::string> format_strftime(std::string_view format, const ZonedTime& time, const LocaleNames& names);

}  // namespace tavrelo::variable::datetime
