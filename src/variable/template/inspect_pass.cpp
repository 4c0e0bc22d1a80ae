#include "variable/input/literal_hash.h"
#include "variable/template/inspect_support.h"
#include "variable/template/template_passes.h"
#include "variable/template/text_edit.h"

namespace tavrelo::variable {

InspectFlags read_inspect_flags(const TemplateServices& services) {
  auto is_true = [&](std::string_view key) {
    return services.read_preference(key) == std::optional<std::string>("true");
  };
  return {is_true("inspect_enabled"), is_true("inspect_cookie_consent")};
}

std::string inspect_error_marker(int code) {
  switch (code) {
    case 0:
      return "[Inspect: HTTPS required]";
    case 1:
      return "[Inspect: URL blocked]";
    case 2:
      return "[Inspect: Invalid URL]";
    case 3:
      return "[Inspect: Request timeout]";
    case 4:
      return "[Inspect: Response too large]";
    case 6:
      return "[Inspect: Too many inspect variables]";
    default:
      return "[Inspect: Request failed]";
  }
}

void evaluate_inspect_variables(std::string& text, const PassContext& context) {
  const TemplateServices& services = context.services;
  if (!services.has_inspect_variable(text)) return;
  const InspectFlags flags = read_inspect_flags(services);
  if (!flags.enabled) return;
  const std::string selectors = services.read_preference("inspect_domain_selectors").value_or("{}");
  for (const InspectReplacement& replacement :
       services.resolve_inspect_variables(text, selectors, flags.cookie_consent)) {
    if (replacement.variable_text.empty()) continue;
    // Fetched page text is outside text.
    replace_every(text, replacement.variable_text, escape_outside_value(replacement.outcome));
  }
}

}  // namespace tavrelo::variable
