#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Writing the application/x-www-form-urlencoded format of query strings and form bodies.
namespace tavrelo {

using FormPair = std::pair<std::string, std::string>;

// Appends one name or value: letters, digits and "*-._" as they are, a space as "+", the rest "%XX".
void form_encode_into(std::string& out, std::string_view text);
// "name=value&name=value", each part encoded.
std::string form_encode(const std::vector<FormPair>& pairs);

}  // namespace tavrelo
