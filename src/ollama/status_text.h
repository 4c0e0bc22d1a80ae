#pragma once

#include <string>

namespace tavrelo::ollama {

// "404 Not Found": the code with its standard reason phrase, or "<unknown status code>".
std::string describe_status(long status);

}  // namespace tavrelo::ollama
