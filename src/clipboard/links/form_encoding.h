#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The application/x-www-form-urlencoded format of query strings and form bodies.
namespace tavrelo::clipboard {

using FormPair = std::pair<std::string, std::string>;

// One name or value: "+" as a space, "%XX" as a byte; invalid UTF-8 becomes U+FFFD.
std::string form_decode(std::string_view text);
// The decoded pairs of a query (without its "?"), in order; empty pieces are skipped.
std::vector<FormPair> parse_form(std::string_view query);
// Appends one name or value: letters, digits and "*-._" as they are, a space as "+", the rest "%XX".
void form_encode_into(std::string& out, std::string_view text);
// "name=value&name=value", each part encoded.
std::string form_encode(const std::vector<FormPair>& pairs);

}  // namespace tavrelo::clipboard
