#include "snippet_engine/types/variable_markup.h"

#include <array>
#include <vector>

namespace tavrelo::snippets {

namespace {

constexpr std::array<std::string_view, 2> kExecutableOpenings{"#{script:", "#{inspect:"};

bool opens_executable(std::string_view text) {
  for (const std::string_view opening : kExecutableOpenings)
    if (text.find(opening) != std::string_view::npos) return true;
  return false;
}

bool is_executable_variable(std::string_view variable) {
  for (const std::string_view opening : kExecutableOpenings)
    if (variable.starts_with(opening)) return true;
  return false;
}

// Takes every closed variable out, innermost first, in one scan: an opening that only forms once
// the variables between its pieces are gone is found too ("#{scr#{cursor}ipt:", "##{cursor}{").
bool executable_without_other_variables(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  std::vector<std::size_t> openings;
  for (const char c : text) {
    if (c == '{' && !kept.empty() && kept.back() == '#') {
      openings.push_back(kept.size() - 1);
      kept += c;
    } else if (c == '}' && !openings.empty()) {
      const std::size_t start = openings.back();
      openings.pop_back();
      if (is_executable_variable(std::string_view(kept).substr(start))) return true;
      kept.resize(start);
    } else {
      kept += c;
    }
  }
  return opens_executable(kept);
}

}  // namespace

std::string strip_variable_markup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inside_variable = false;
  bool inside_tag = false;
  // Working on bytes is safe: every byte that matters here is ASCII and never part of a
  // multi-byte character.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!inside_variable) {
      out += c;
      if (c == '#' && i + 1 < text.size() && text[i + 1] == '{') {
        out += '{';
        ++i;
        inside_variable = true;
      }
    } else if (c == '}') {
      out += c;
      inside_variable = false;
      inside_tag = false;
    } else if (c == '<') {
      inside_tag = true;
    } else if (inside_tag) {
      if (c == '>') inside_tag = false;
    } else {
      out += c;
    }
  }
  return out;
}

bool reaches_executable_variable(std::string_view text) {
  // Nested snippets are evaluated without the stripping, so the text as written counts too.
  const std::string stripped = strip_variable_markup(text);
  return opens_executable(text) || opens_executable(stripped) || executable_without_other_variables(text) ||
         executable_without_other_variables(stripped);
}

}  // namespace tavrelo::snippets
