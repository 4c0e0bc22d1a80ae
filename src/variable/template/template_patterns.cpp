#include "variable/template/template_patterns.h"

#include <stdexcept>
#include <string>

namespace tavrelo::variable {

namespace {

Regex::Pointer compile_or_throw(std::string_view pattern, std::string_view name) {
  auto compiled = Regex::compile(pattern);
  if (!compiled) throw std::logic_error("hardcoded evaluator pattern: " + std::string(name));
  return *compiled;
}

}  // namespace

const Regex& snippet_pattern() {
  static const Regex::Pointer pattern = compile_or_throw(R"(#\{snippet:([^}]+)\})", "RE_SNIPPET");
  return *pattern;
}

const Regex& password_pattern() {
  static const Regex::Pointer pattern = compile_or_throw(R"(#\{password(?::(\d+))?\})", "RE_PASSWORD");
  return *pattern;
}

const Regex& random_pattern() {
  static const Regex::Pointer pattern = compile_or_throw(R"(#\{random:([^}]+)\})", "RE_RANDOM");
  return *pattern;
}

const Regex& cursor_pattern() {
  static const Regex::Pointer pattern = compile_or_throw(R"(#\{cursor\})", "RE_CURSOR");
  return *pattern;
}

std::size_t count_matches(const Regex& pattern, std::string_view text) {
  return pattern.count_matches(text);
}

}  // namespace tavrelo::variable
