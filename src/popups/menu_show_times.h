#pragma once

#include <cstdint>
#include <string_view>

// When each of the four menus that forgive an early focus loss was last shown.
namespace tavrelo::magic_menu {

// Milliseconds since 1970-01-01 UTC on the process clock; 0 before that.
std::int64_t now_unix_ms();

// Stamps the label's cell with `now_unix_ms`; labels without a cell are ignored.
void record_menu_show_time(std::string_view label);

// The last stamp of the label's cell; 0 when never shown or the label has no cell.
std::int64_t menu_last_shown_ms(std::string_view label);

}  // namespace tavrelo::magic_menu
