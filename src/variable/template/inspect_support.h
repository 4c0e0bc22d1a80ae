#pragma once

#include <string>

#include "variable/template/template_services.h"

namespace tavrelo::variable {

struct InspectFlags {
  bool enabled = false;
  bool cookie_consent = false;
};

// Each switch is on only when its preference holds exactly "true".
InspectFlags read_inspect_flags(const TemplateServices& services);

// The text that replaces an inspect variable that failed with the fetcher's error `code` (6:
// too many inspect variables).
std::string inspect_error_marker(int code);

}  // namespace tavrelo::variable
