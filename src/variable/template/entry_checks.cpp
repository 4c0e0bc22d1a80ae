#include "variable/template/entry_checks.h"

#include "utils/utf8.h"

namespace tavrelo::variable {

Status check_template_input(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return make_error("Input contains invalid null byte");
  if (text.size() > kMaxTemplateBytes)
    return make_error("Input exceeds maximum length of " + std::to_string(kMaxTemplateBytes) + " bytes");
  if (!utf8::is_valid(text)) return make_error("Input is not valid UTF-8");
  return {};
}

}  // namespace tavrelo::variable
