#include "variable/input/input_variables.h"

#include <algorithm>
#include <stdexcept>

#include "utils/regex.h"
#include "variable/input/literal_hash.h"

namespace tavrelo::variable {

namespace {

const Regex& input_pattern() {
  static const Regex::Pointer pattern = [] {
    auto compiled = Regex::compile(R"(#\{input:([^}]*)\})");
    if (!compiled) throw std::logic_error("hardcoded input pattern: RE_INPUT");
    return *compiled;
  }();
  return *pattern;
}

bool is_escaped(std::string_view text, const RegexMatch& match) {
  return match.start() > 0 && text[match.start() - 1] == '\\';
}

// Decodes the scalar value starting at `at` (valid UTF-8 assumed; a stray byte counts as one).
char32_t decode_at(std::string_view text, std::size_t at, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (at + length > text.size()) length = 1;
  if (length == 1) return lead;
  char32_t value = lead & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i)
    value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  return value;
}

bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view trim_unicode_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t length = 0;
    if (!is_unicode_space(decode_at(text, begin, length))) break;
    begin += length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::size_t length = 0;
    if (!is_unicode_space(decode_at(text, start, length))) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace

InputField parse_input_field(std::string_view inner) {
  const std::string_view trimmed = trim_unicode_space(inner);
  const std::size_t bar = trimmed.find('|');
  InputField field;
  field.label = std::string(trim_unicode_space(trimmed.substr(0, bar)));
  if (field.label.empty()) field.label = "Value";
  if (bar != std::string_view::npos)
    field.default_value = std::string(trim_unicode_space(trimmed.substr(bar + 1)));
  return field;
}

bool has_unescaped_input_variable(std::string_view text) {
  for (const auto& match : input_pattern().find_all(text))
    if (!is_escaped(text, match)) return true;
  return false;
}

std::vector<InputField> collect_input_fields(std::string_view text) {
  std::vector<InputField> fields;
  for (const auto& match : input_pattern().find_all(text)) {
    if (is_escaped(text, match)) continue;
    InputField field = parse_input_field(*match.group(1));
    const bool seen = std::any_of(fields.begin(), fields.end(),
                                  [&](const InputField& known) { return known.label == field.label; });
    if (!seen) fields.push_back(std::move(field));
  }
  return fields;
}

std::string substitute_input_values(std::string_view text, const std::vector<InputField>& fields,
                                    const std::vector<std::string>& values) {
  const std::size_t paired = std::min(fields.size(), values.size());
  auto value_for = [&](const std::string& label) -> const std::string* {
    for (std::size_t i = 0; i < paired; ++i)
      if (fields[i].label == label) return &values[i];
    return nullptr;
  };
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (const auto& match : input_pattern().find_all(text)) {
    if (is_escaped(text, match)) {
      out.append(text.substr(copied, match.start() - 1 - copied));
      out.append(match.text());
    } else {
      out.append(text.substr(copied, match.start() - copied));
      const std::string* value = value_for(parse_input_field(*match.group(1)).label);
      out.append(value ? escape_outside_value(*value) : std::string(match.text()));
    }
    copied = match.end();
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace tavrelo::variable
