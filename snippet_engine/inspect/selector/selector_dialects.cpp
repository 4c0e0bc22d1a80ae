#include "snippet_engine/inspect/selector/selector_dialects.h"

#include <array>
#include <optional>

#include "snippet_engine/inspect/selector/pasted_element.h"
#include "snippet_engine/inspect/selector/xpath_form.h"
#include "snippet_engine/inspect/text_util.h"

namespace tavrelo::inspect {

namespace {

// The quoted argument of "prefix(…)"; the text unchanged when the argument is not quoted.
std::optional<std::string_view> unwrap_call(std::string_view text, std::string_view prefix) {
  if (!text.starts_with(prefix) || !text.ends_with(')') || text.size() < prefix.size() + 1) return std::nullopt;
  const std::string_view argument = trim_unicode(text.substr(prefix.size(), text.size() - prefix.size() - 1));
  const char quote = argument.empty() ? '\0' : argument.front();
  if (argument.size() >= 2 && (quote == '"' || quote == '\'') && argument.back() == quote)
    return argument.substr(1, argument.size() - 2);
  return text;
}

std::string_view unwrap_script_query(std::string_view text) {
  static constexpr std::array<std::string_view, 2> kScriptForms = {"document.querySelector(",
                                                                   "document.querySelectorAll("};
  static constexpr std::array<std::string_view, 2> kConsoleForms = {"$(", "$$("};
  for (const auto& forms : {kScriptForms, kConsoleForms})
    for (std::string_view prefix : forms)
      if (auto unwrapped = unwrap_call(text, prefix)) return *unwrapped;
  return text;
}

}  // namespace

std::string to_css_selector(std::string_view selector) {
  const std::string_view text = unwrap_script_query(trim_unicode(selector));
  if (auto built = selector_from_pasted_element(text)) return *built;
  if (is_xpath_form(text)) return xpath_form_to_css(text);
  return unescape_pipes(trim_unicode(text));
}

}  // namespace tavrelo::inspect
