#include "snippet_engine/inspect/fetch/fetch_error.h"

namespace tavrelo::inspect {

std::string_view fetch_error_text(FetchErrorCode code) {
  switch (code) {
    case FetchErrorCode::HttpsRequired:
      return "[Inspect: HTTPS required]";
    case FetchErrorCode::Blocked:
      return "[Inspect: URL blocked]";
    case FetchErrorCode::InvalidUrl:
      return "[Inspect: Invalid URL]";
    case FetchErrorCode::Timeout:
      return "[Inspect: Request timeout]";
    case FetchErrorCode::TooLarge:
      return "[Inspect: Response too large]";
    case FetchErrorCode::TooManyVariables:
      return "[Inspect: Too many inspect variables]";
    case FetchErrorCode::HttpStatus:
    case FetchErrorCode::ResolveFailed:
    case FetchErrorCode::RequestFailed:
    case FetchErrorCode::TooManyRedirects:
      break;
  }
  return "[Inspect: Request failed]";
}

}  // namespace tavrelo::inspect
