#include "snippet_engine/inspect/picker/picker_selection.h"

#include <string_view>

#include "snippet_engine/inspect/extract.h"
#include "snippet_engine/inspect/fetch/inspect_url.h"
#include "snippet_engine/inspect/text_util.h"
#include "utils/utf8.h"

namespace tavrelo::inspect {

namespace {

Result<std::string> text_member(const Json& payload, const char* key) {
  const auto member = payload.find(key);
  if (member == payload.end() || !member->is_string()) return Error(std::string("Invalid selection: '") + key + "' must be a text");
  return member->get<std::string>();
}

bool fits_in_variable(std::string_view text) {
  return text.find('}') == std::string_view::npos && text.find("#{") == std::string_view::npos &&
         text.find('\0') == std::string_view::npos;
}

}  // namespace

Result<PickerSelection> validate_picker_selection(const Json& payload) {
  if (!payload.is_object()) return Error("Invalid selection: expected an object");
  TAVRELO_ASSIGN_OR_RETURN(std::string url, text_member(payload, "url"));
  TAVRELO_ASSIGN_OR_RETURN(std::string selector, text_member(payload, "selector"));
  TAVRELO_ASSIGN_OR_RETURN(std::string content, text_member(payload, "content"));
  if (!utf8::is_valid(url) || !utf8::is_valid(selector) || !utf8::is_valid(content))
    return Error("Invalid selection: texts must be UTF-8");
  if (!fits_in_variable(url) || !fits_in_variable(selector))
    return Error("Invalid selection: URL and selector cannot contain '}', '#{' or NUL");
  if (trim_unicode(selector).empty()) return Error("Invalid selection: empty selector");
  if (!url.starts_with("https://") && !url.starts_with("http://")) return Error("Invalid selection: URL must be http(s)");
  if (auto parse_error = url_parse_error(url)) return Error("Invalid selection: " + *parse_error);
  content = replace_all(content, std::string_view("\0", 1), "");
  return PickerSelection{std::move(url), std::move(selector), std::string(utf8::first_chars(content, kMaxInspectChars))};
}

}  // namespace tavrelo::inspect
