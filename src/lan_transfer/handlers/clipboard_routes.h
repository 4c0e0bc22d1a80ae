#pragma once

#include <string>
#include <string_view>

// The clipboard routes, which travel in clear and are guarded by the token only.
namespace tavrelo::lan_transfer {

// The JSON array of the 20 first entries of the history's default order, as records; entries
// stored protected are left out (their secret would cross the network in clear). "[]" when the
// history cannot be read.
std::string serve_clipboard_entries();

// The reply to POST "/clipboard": 400 "Invalid request body" for a body that is not one record,
// else 200 "OK", whether or not the history took the entry.
std::string import_clipboard_entry(std::string_view body);

}  // namespace tavrelo::lan_transfer
