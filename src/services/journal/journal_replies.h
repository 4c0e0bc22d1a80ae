#pragma once

#include <string>
#include <string_view>

#include "utils/result.h"

// What the journal keeps of the model's title and emoji replies.
namespace tavrelo::journal {

// Trimmed of white space, then of '"' at both ends; a failed call gives "Journal Entry for <day>".
std::string journal_title(const Result<std::string>& reply, std::string_view day_text);

// The first character of the trimmed reply; the fallback when the call failed or the reply is blank.
std::string journal_emoji(const Result<std::string>& reply, std::string_view fallback);

}  // namespace tavrelo::journal
