#include "snippet_engine/types/digest_text.h"

#include <unicode/uchar.h>

#include <cstdio>
#include <optional>
#include <string_view>
#include <type_traits>

#include "snippet_engine/types/code_points.h"
#include "utils/json_record.h"
#include "utils/utf8.h"

namespace tavrelo::snippets {

namespace {

// Characters that would be invisible or combine with their neighbour in the text: combining marks,
// controls, format and private-use characters, unassigned code points and every separator but the
// plain space.
bool needs_code_point_escape(char32_t c) {
  if (c == U' ') return false;
  const auto point = static_cast<UChar32>(c);
  if (u_hasBinaryProperty(point, UCHAR_GRAPHEME_EXTEND)) return true;
  switch (u_charType(point)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_SPACE_SEPARATOR:
      return true;
    default:
      return false;
  }
}

void append_quoted(std::string& out, std::string_view raw) {
  const std::string text = utf8::to_valid(raw);
  out += '"';
  for_each_code_point(text, [&](char32_t c, std::string_view bytes) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case U'\0': out += "\\0"; break;
      default:
        if (needs_code_point_escape(c)) {
          char escaped[16];
          std::snprintf(escaped, sizeof escaped, "\\u{%x}", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += bytes;
        }
    }
  });
  out += '"';
}

template <typename T>
void append_value(std::string& out, const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    append_quoted(out, value);
  } else if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_enum_v<T>) {
    out += json::variant_name(value);
  } else if constexpr (std::is_integral_v<T>) {
    out += std::to_string(value);
  } else {
    if (!value) {
      out += "None";
      return;
    }
    out += "Some(";
    append_value(out, *value);
    out += ')';
  }
}

template <typename Record>
std::string record_digest_text(const Record& record) {
  std::string out(json::RecordTraits<Record>::name);
  out += " { ";
  bool first = true;
  json::detail::for_each_field(json::RecordTraits<Record>::fields(), [&](auto, const auto& field) {
    if (!first) out += ", ";
    first = false;
    out += field.key;
    out += ": ";
    append_value(out, record.*field.member);
  });
  out += " }";
  return out;
}

template <typename Record>
std::string list_digest_text(const std::vector<Record>& records) {
  std::string out = "[";
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i > 0) out += ", ";
    out += record_digest_text(records[i]);
  }
  out += ']';
  return out;
}

}  // namespace

std::string snippet_digest_text(const Snippet& snippet) { return record_digest_text(snippet); }
std::string group_digest_text(const Group& group) { return record_digest_text(group); }
std::string snippet_list_digest_text(const std::vector<Snippet>& snippets) { return list_digest_text(snippets); }
std::string group_list_digest_text(const std::vector<Group>& groups) { return list_digest_text(groups); }

std::string pair_list_digest_text(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out = "[";
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (i > 0) out += ", ";
    out += '(';
    append_quoted(out, pairs[i].first);
    out += ", ";
    append_quoted(out, pairs[i].second);
    out += ')';
  }
  out += ']';
  return out;
}

}  // namespace tavrelo::snippets
