#pragma once

#include <string>
#include <string_view>

namespace tavrelo::inspect {

enum class FetchErrorCode {
  HttpsRequired = 0,
  Blocked = 1,
  InvalidUrl = 2,
  Timeout = 3,
  TooLarge = 4,
  HttpStatus = 5,
  TooManyVariables = 6,  // the evaluator's cap; never raised by the fetcher
  ResolveFailed = 7,
  RequestFailed = 8,
  TooManyRedirects = 9,
};

// Why a page could not be fetched. The detail is for diagnostics only and is never shown.
struct InspectFetchError {
  FetchErrorCode code;
  std::string detail;
};

// The text that replaces a variable (and the preview's error) for a fetch failure.
std::string_view fetch_error_text(FetchErrorCode code);

}  // namespace tavrelo::inspect
