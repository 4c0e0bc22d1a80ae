#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrelo::variable {

// One field of the input form: asked once per distinct label.
struct InputField {
  std::string label;
  std::optional<std::string> default_value;
  bool operator==(const InputField&) const = default;
};

// True when some "#{input:...}" starts the text or is not directly preceded by "\".
bool has_unescaped_input_variable(std::string_view text);

// The distinct fields of the unescaped input variables, in order of first appearance; a repeated
// label keeps its first default.
std::vector<InputField> collect_input_fields(std::string_view text);

// The label and default written in one variable's inner text.
InputField parse_input_field(std::string_view inner);

// `text` with each unescaped input variable replaced by the answer for its label (made inert:
// "#{" becomes the literal placeholder) and each escaped one unescaped. Fields and values pair
// by position as far as both go; a variable whose label has no value stays as written.
std::string substitute_input_values(std::string_view text, const std::vector<InputField>& fields,
                                    const std::vector<std::string>& values);

}  // namespace tavrelo::variable
