#include "snippet_engine/inspect/selector/xpath_form.h"

#include "snippet_engine/inspect/text_util.h"
#include "utils/regex.h"

namespace tavrelo::inspect {

namespace {

// The dialect's patterns, compiled once; they are fixed texts, so compiling cannot fail.
Regex::Pointer compiled(const char* pattern) { return *Regex::compile(pattern); }

const Regex& id_pattern() {
  static const Regex::Pointer pattern = compiled(R"(\*\[@id=['"](.*?)['"]\])");
  return *pattern;
}
const Regex& attribute_pattern() {
  static const Regex::Pointer pattern = compiled(R"(\[@([\w-]+)=['"](.*?)['"]\])");
  return *pattern;
}
const Regex& index_pattern() {
  static const Regex::Pointer pattern = compiled(R"(\[(\d+)\])");
  return *pattern;
}

}  // namespace

bool is_xpath_form(std::string_view selector) {
  return selector.starts_with("/") || selector.starts_with("*[");
}

std::string xpath_form_to_css(std::string_view selector) {
  std::string css = id_pattern().replace_all(selector, "#$1");
  css = attribute_pattern().replace_all(css, R"([$1="$2"])");
  css = index_pattern().replace_all(css, ":nth-of-type($1)");
  std::string_view rest = css;
  while (rest.starts_with('/')) rest.remove_prefix(1);
  const std::string spaced = replace_all(replace_all(rest, "//", " "), "/", " > ");
  return unescape_pipes(trim_unicode(spaced));
}

}  // namespace tavrelo::inspect
