#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ollama/generate_types.h"
#include "utils/result.h"

namespace tavrelo::ollama {

// Appends `received` to `buffer` and decodes every complete line ("\n" or "\r\n"; empty lines
// skipped); the unterminated tail stays in the buffer. A bad line fails the whole call with
// "Invalid Ollama stream response: <why>".
Result<std::vector<GenerateResponse>> parse_generate_stream_lines(std::string& buffer, std::string_view received);

// The unterminated remainder at the end of the body, decoded as one line (at most one piece).
Result<std::vector<GenerateResponse>> flush_generate_stream(std::string& buffer);

}  // namespace tavrelo::ollama
