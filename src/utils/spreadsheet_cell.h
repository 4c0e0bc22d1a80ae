#pragma once

#include <string>
#include <string_view>

// CSV cells that a spreadsheet would read as a formula ("=", "+", "-", "@", a tab or a carriage
// return first) are written behind a single quote, which spreadsheets show as text; reading takes
// that quote off again, so a written file reads back to the original values.
namespace tavrelo::spreadsheet {

// `value` with a single quote in front when it starts like a formula, or when it is quotes
// followed by such a start (so that reading never takes a quote the value had itself).
std::string guarded_cell(std::string_view value);

// The inverse of guarded_cell: one leading quote dropped where guarded_cell would have added it.
std::string unguarded_cell(std::string_view cell);

}  // namespace tavrelo::spreadsheet
