#include "variable/template/template_services.h"

#include <mutex>
#include <utility>

#include "database/preference_store.h"
#include "sensitive_detector/masking.h"
#include "variable/input/input_session.h"
#include "variable/script/script_engine.h"

namespace tavrelo::variable {

namespace {

struct InstalledServices {
  std::mutex mutex;
  TemplateServices services;
};

InstalledServices& installed() {
  static InstalledServices instance;
  return instance;
}

// Every member of `from` that is set replaces the same member of `into`, or only fills an empty
// one when `keep_existing`.
void merge_members(TemplateServices& into, TemplateServices from, bool keep_existing) {
  auto merge = [keep_existing](auto& target, auto& source) {
    if (source && !(keep_existing && target)) target = std::move(source);
  };
  merge(into.find_snippet_text, from.find_snippet_text);
  merge(into.active_window_url, from.active_window_url);
  merge(into.read_preference, from.read_preference);
  merge(into.mask_sensitive_text, from.mask_sensitive_text);
  merge(into.run_script, from.run_script);
  merge(into.has_inspect_variable, from.has_inspect_variable);
  merge(into.resolve_inspect_variables, from.resolve_inspect_variables);
  merge(into.read_clipboard_text, from.read_clipboard_text);
  merge(into.resolve_input_variables, from.resolve_input_variables);
}

}  // namespace

void install_template_services(TemplateServices services) {
  auto& slot = installed();
  std::lock_guard lock(slot.mutex);
  merge_members(slot.services, std::move(services), false);
}

void clear_installed_template_services() {
  auto& slot = installed();
  std::lock_guard lock(slot.mutex);
  slot.services = {};
}

TemplateServices complete_template_services(TemplateServices services) {
  {
    auto& slot = installed();
    std::lock_guard lock(slot.mutex);
    merge_members(services, slot.services, true);
  }
  if (!services.find_snippet_text) services.find_snippet_text = [](std::string_view) { return std::nullopt; };
  if (!services.active_window_url) services.active_window_url = [] { return std::optional<std::string>(); };
  if (!services.read_preference) services.read_preference = database::preference_or_none;
  if (!services.mask_sensitive_text)
    services.mask_sensitive_text = [](std::string_view prompt) {
      return sensitive_detector::mask_sensitive_text(prompt).text;
    };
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
