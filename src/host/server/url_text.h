#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrelo::host {

// "%XX" sequences replaced by their bytes; malformed ones are kept as they are.
std::string percent_decode(std::string_view text);

// The path of a request target, percent-decoded, without its query or fragment.
std::string decoded_target_path(std::string_view target);

// The value of `name` in a query string ("a=1&b=2"), percent-decoded ("+" is a blank); none
// when absent.
std::optional<std::string> query_parameter(std::string_view query, std::string_view name);

// The query of a request target (after "?", before "#"), empty when it has none.
std::string_view target_query(std::string_view target);

}  // namespace tavrelo::host
