#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/result.h"

namespace tavrelo::variable {

// One inspect variable's text and what replaces every occurrence of it.
struct InspectReplacement {
  std::string variable_text;
  std::string outcome;
};

// What evaluation reads from the rest of the program. Empty members take the defaults noted
// here (complete_template_services), so a missing neighbour leaves its variables to their
// failure text or as written.
struct TemplateServices {
  // The `snippet` text of the snippet whose keyword is exactly `keyword` (disabled ones too);
  // none when not found or the store cannot answer. Default: none.
  std::function<std::optional<std::string>(std::string_view keyword)> find_snippet_text;
  // The foreground (non-own) window's URL, if any. Default: none.
  std::function<std::optional<std::string>()> active_window_url;
  // A stored preference value; none when missing or unreadable. Default: the preference store.
  std::function<std::optional<std::string>(std::string_view key)> read_preference;
  // Masks sensitive data in an AI prompt. Default: the sensitive-data detector's masking, so that
  // no evaluator can send a secret to the model only because nobody installed a masker.
  std::function<std::string(std::string_view prompt)> mask_sensitive_text;
  // Runs one script variable's body: its value as text or "[Script Error: ...]". Default: the
  // process-wide script engine.
  std::function<std::string(std::string_view body)> run_script;
  // Whether the text holds an inspect variable. Default: false (inspect variables stay).
  std::function<bool(std::string_view text)> has_inspect_variable;
  // Parses, fetches and extracts the inspect variables of `text` (limit, refusals, selectors,
  // cookies included) given the domain-selector map's JSON text and the cookie consent.
  // Default: nothing replaced.
  std::function<std::vector<InspectReplacement>(std::string_view text, std::string_view domain_selectors_json,
                                                bool cookie_consent)>
      resolve_inspect_variables;
  // The clipboard text for expand_snippet_text; none when it holds no text. Default: none.
  std::function<std::optional<std::string>()> read_clipboard_text;
  // Resolves the input variables through the input form. Default: the process-wide session.
  std::function<Result<std::string>(std::string_view text)> resolve_input_variables;
};

// Start-up installs what the running program offers; every evaluator then takes the installed
// member for each member its own services leave empty, and the default only where neither has
// one. Each call replaces only the members it sets, so areas install their members separately.
void install_template_services(TemplateServices services);
// Drops everything installed (tests that install services clean up with this).
void clear_installed_template_services();

TemplateServices complete_template_services(TemplateServices services);

}  // namespace tavrelo::variable
