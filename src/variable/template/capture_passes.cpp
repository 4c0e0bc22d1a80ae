#include <array>

#include "utils/ascii.h"
#include "variable/input/literal_hash.h"
#include "variable/template/template_passes.h"
#include "variable/template/text_edit.h"

namespace tavrelo::variable {

namespace {

std::string clipboard_address(const std::optional<std::string>& clipboard) {
  if (!clipboard) return {};
  const std::string_view trimmed = ascii::trim(*clipboard);
  constexpr std::array<std::string_view, 3> kSchemes = {"http://", "https://", "file://"};
  for (std::string_view scheme : kSchemes)
    if (trimmed.starts_with(scheme)) return std::string(trimmed);
  return {};
}

std::string browser_address(const PassContext& context) {
  if (auto url = context.services.active_window_url(); url && !url->empty()) return *url;
  return clipboard_address(context.capture.clipboard);
}

// Outside values are inserted inert, so copied text cannot run variables or press keys.
void insert_value(std::string& text, std::string_view variable, const std::string& value) {
  if (text.find(variable) == std::string::npos) return;
  replace_every(text, variable, escape_outside_value(value));
}

}  // namespace

void insert_captured_values(std::string& text, const PassContext& context) {
  const CaptureContext& capture = context.capture;
  insert_value(text, "#{clipboard}", capture.clipboard.value_or(""));
  insert_value(text, "#{selection}", capture.selection ? *capture.selection : capture.clipboard.value_or(""));
  if (text.find("#{browser_url}") != std::string::npos)
    insert_value(text, "#{browser_url}", browser_address(context));
}

}  // namespace tavrelo::variable
