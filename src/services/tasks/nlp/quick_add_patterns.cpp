#include "services/tasks/nlp/quick_add_patterns.h"

#include <stdexcept>
#include <string>

namespace tavrelo::tasks::patterns {

namespace {

Regex::Pointer compiled(std::string_view name, std::string_view pattern) {
  auto regex = Regex::compile(pattern);
  if (!regex) throw std::logic_error("hardcoded nlp regex: " + std::string(name));
  return std::move(regex).value();
}

}  // namespace

// Function-local statics: each is compiled on its first use, once, however many threads race to it.
const Regex& hari_ini() {
  static const Regex::Pointer regex = compiled("re_hari_ini", R"((?i)\b(hari\s+ini|today)\b)");
  return *regex;
}

const Regex& besok() {
  static const Regex::Pointer regex = compiled("re_besok", R"((?i)\b(besok|tomorrow)\b)");
  return *regex;
}

const Regex& lusa() {
  static const Regex::Pointer regex = compiled("re_lusa", R"((?i)\b(lusa|day\s+after\s+tomorrow)\b)");
  return *regex;
}

const Regex& minggu_depan() {
  static const Regex::Pointer regex = compiled("re_minggu_depan", R"((?i)\b(minggu\s+depan|next\s+week)\b)");
  return *regex;
}

const Regex& jam() {
  static const Regex::Pointer regex =
      compiled("re_jam", R"((?i)\bjam\s+(\d{1,2})(?::(\d{2}))?\s*(pagi|siang|sore|malam|am|pm)?\b)");
  return *regex;
}

const Regex& ampm() {
  static const Regex::Pointer regex = compiled("re_ampm", R"((?i)\b(\d{1,2})(?::(\d{2}))?\s*(am|pm)\b)");
  return *regex;
}

const Regex& time_suffix() {
  static const Regex::Pointer regex =
      compiled("re_time_suffix", R"((?i)\b(\d{1,2})(?::(\d{2}))?\s+(pagi|siang|sore|malam)\b)");
  return *regex;
}

const Regex& priority() {
  static const Regex::Pointer regex = compiled("re_priority", R"((?i)\bp([1-4])\b)");
  return *regex;
}

const Regex& tag() {
  static const Regex::Pointer regex = compiled("re_tag", R"((?i)#([\w-]+))");
  return *regex;
}

const Regex& project() {
  static const Regex::Pointer regex = compiled("re_project", R"((?i)@([\w-]+))");
  return *regex;
}

}  // namespace tavrelo::tasks::patterns
