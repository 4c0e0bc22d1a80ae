#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "database/connection.h"
#include "utils/result.h"

namespace tavrelo::database {

// Runs of Unicode white space become one blank, carriage returns vanish, and the ends are trimmed,
// so a saved text and a clipboard cluster compare alike however they were laid out.
std::string collapse_whitespace(std::string_view text);

// The masked form under which a recommendation may have been stored.
using SensitiveTextMasker = std::function<std::string(std::string_view text)>;

// Marks dismissed every undismissed recommendation whose collapsed representative text equals a
// collapsed given text, plain or masked. The caller holds the connection's lock.
Status dismiss_matching_recommendations(Connection& connection, const std::vector<std::string>& texts,
                                        const SensitiveTextMasker& mask);

}  // namespace tavrelo::database
