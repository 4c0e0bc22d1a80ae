#pragma once

#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::mfa {

// The outcome with `prefix` put before a failure's text ("Failed to ...: " + the database's text).
template <typename T>
Result<T> with_prefix(std::string_view prefix, Result<T> outcome) {
  if (outcome.ok()) return outcome;
  return Error(std::string(prefix) + outcome.error_text());
}

}  // namespace tavrelo::mfa
