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

constexpr std::string_view kRandomOpening = "#{random:";
constexpr std::string_view kPasswordOpening = "#{password";

// Whether the value a variable puts in its place may end with "#", opening a variable with a "{"
// that follows it: a random choice ending so, or a password's symbols.
bool value_may_end_with_hash(std::string_view variable) {
  if (variable.starts_with(kPasswordOpening)) return true;
  if (!variable.starts_with(kRandomOpening)) return false;
  for (std::string_view options = variable.substr(kRandomOpening.size());;) {
    const std::size_t bar = options.find('|');
    if (options.substr(0, bar).ends_with('#')) return true;
    if (bar == std::string_view::npos) return false;
    options.remove_prefix(bar + 1);
  }
}

// A random choice runs to the first "}", so an option may hold an opening that the choice then
// puts into the text unclosed.
bool random_choice_may_open(std::string_view text) {
  for (std::size_t at = text.find(kRandomOpening); at != std::string_view::npos;
       at = text.find(kRandomOpening, at + 1)) {
    const std::string_view body = text.substr(at + kRandomOpening.size());
    if (body.substr(0, body.find('}')).find("#{") != std::string_view::npos) return true;
  }
  return false;
}

// Takes every closed variable out, innermost first, in one scan: an opening that only forms once
// the variables between its pieces are gone is found too ("#{scr#{cursor}ipt:", "##{cursor}{").
// A variable inside another's name builds that name from its value ("#{scr#{random:ipt}:"), which
// no template needs: it counts as executable.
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
      const std::string_view variable = std::string_view(kept).substr(start);
      if (is_executable_variable(variable)) return true;
      if (!openings.empty() &&
          std::string_view(kept).substr(openings.back(), start - openings.back()).find(':') ==
              std::string_view::npos)
        return true;
      const bool hash_may_stay = value_may_end_with_hash(variable);
      kept.resize(start);
      if (hash_may_stay) kept += '#';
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
  return opens_executable(text) || opens_executable(stripped) || random_choice_may_open(stripped) ||
         executable_without_other_variables(text) || executable_without_other_variables(stripped);
}

}  // namespace tavrelo::snippets
