#include "variable/template/template_services.h"

#include "database/preference_store.h"
#include "variable/input/input_session.h"
#include "variable/script/script_engine.h"

namespace tavrelo::variable {

TemplateServices complete_template_services(TemplateServices services) {
  if (!services.find_snippet_text) services.find_snippet_text = [](std::string_view) { return std::nullopt; };
  if (!services.active_window_url) services.active_window_url = [] { return std::optional<std::string>(); };
  if (!services.read_preference)
    services.read_preference = [](std::string_view key) -> std::optional<std::string> {
      auto value = database::read_preference(key);
      return value ? *value : std::nullopt;
    };
  if (!services.mask_sensitive_text)
    services.mask_sensitive_text = [](std::string_view prompt) { return std::string(prompt); };
  if (!services.run_script)
    services.run_script = [](std::string_view body) { return script::evaluate_script_variable(body); };
  if (!services.has_inspect_variable) services.has_inspect_variable = [](std::string_view) { return false; };
  if (!services.resolve_inspect_variables)
    services.resolve_inspect_variables = [](std::string_view, std::string_view, bool) {
      return std::vector<InspectReplacement>();
    };
  if (!services.read_clipboard_text)
    services.read_clipboard_text = [] { return std::optional<std::string>(); };
  if (!services.resolve_input_variables)
    services.resolve_input_variables = [](std::string_view text) {
      return input_sessions().resolve_input_variables(text);
    };
  return services;
}

}  // namespace tavrelo::variable
