#include "variable/datetime/datetime_patterns.h"

#include <string>

#include "utils/log.h"

namespace tavrelo::variable::datetime {
namespace {

Regex::Pointer compile_or_null(std::string_view name, std::string_view pattern) {
  auto compiled = Regex::compile(pattern);
  if (compiled) return std::move(compiled).value();
  log::error("tavrelo::variable::datetime",
             "hardcoded datetime pattern " + std::string(name) + ": " + compiled.error_text());
  return nullptr;
}

}  // namespace

const Regex* advanced_pattern() {
  static const Regex::Pointer pattern =
      compile_or_null("RE_DATETIME_ADV", R"(#\{datetime_adv:([^|]*)\|([^|]*)\|([^|}]*)(?:\|([^}]*))?\})");
  return pattern.get();
}

const Regex* shifted_pattern() {
  static const Regex::Pointer pattern =
      compile_or_null("RE_DATETIME_SHIFT", R"(\#\{dateTime:((?:[+-]\d+[yMwdhmsz])+):([^}]+)\})");
  return pattern.get();
}

const Regex* shift_part_pattern() {
  static const Regex::Pointer pattern =
      compile_or_null("RE_DATETIME_SHIFT_PARTS", R"(([+-])(\d+)([yMwdhmsz]))");
  return pattern.get();
}

const Regex* plain_pattern() {
  static const Regex::Pointer pattern = compile_or_null("RE_DATETIME", R"(#\{dateTime:([^}]+)\})");
  return pattern.get();
}

const Regex* date_pattern() {
  static const Regex::Pointer pattern = compile_or_null("RE_DATE", R"(#\{date:([^}]+)\})");
  return pattern.get();
}

const Regex* time_pattern() {
  static const Regex::Pointer pattern = compile_or_null("RE_TIME", R"(#\{time:([^}]+)\})");
  return pattern.get();
}

}  // namespace tavrelo::variable::datetime
