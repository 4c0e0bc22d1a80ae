#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "utils/form_encoding.h"

// Reading the application/x-www-form-urlencoded format of query strings and form bodies.
namespace tavrelo::clipboard {

using tavrelo::FormPair;

// One name or value: "+" as a space, "%XX" as a byte; invalid UTF-8 becomes U+FFFD.
std::string form_decode(std::string_view text);
// The decoded pairs of a query (without its "?"), in order; empty pieces are skipped.
std::vector<FormPair> parse_form(std::string_view query);
// Writing the format is the utilities' (utils/form_encoding.h).
using tavrelo::form_encode;
using tavrelo::form_encode_into;

}  // namespace tavrelo::clipboard
