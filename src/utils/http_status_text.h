#pragma once

#include <string>

namespace tavrelo::http {

// "404 Not Found": the code with its standard reason phrase, or "<unknown status code>".
std::string describe_status(long status);

}  // namespace tavrelo::http
