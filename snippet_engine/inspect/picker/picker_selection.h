#pragma once

#include <string>

#include "utils/json.h"
#include "utils/result.h"

namespace tavrelo::inspect {

// What the picker page reports through its one endpoint.
struct PickerSelection {
  std::string url;
  std::string selector;
  std::string content;
};

// Checks a payload from the picker page (a remote page, so nothing in it is trusted): an object
// whose "url", "selector" and "content" are texts; the URL an absolute http(s) URL; neither URL
// nor selector holding "}", "#{" or NUL (they become a variable's text); a non-empty selector.
// The content loses NUL characters and is cut to the extraction's 10,000 characters.
Result<PickerSelection> validate_picker_selection(const Json& payload);

}  // namespace tavrelo::inspect
