#include <string>

#include "variable/input/literal_hash.h"
#include "variable/template/template_passes.h"
#include "variable/template/text_edit.h"

namespace tavrelo::variable {

namespace {

// A script's value is outside text: it may not open variables (a caret marker included) or carry
// fragment markers. NUL goes first, as in every outside value, so that it cannot split a marker.
std::string inert_script_value(std::string_view value) {
  std::string plain(value);
  std::erase(plain, '\0');
  return escape_variable_openings(plain);
}

}  // namespace

void run_scripts(std::string& text, const PassContext& context) {
  constexpr std::string_view kPrefix = "#{script:";
  if (text.find(kPrefix) == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t from = 0;;) {
    const BracedSearch search = find_braced_variable(text, kPrefix, from);
    if (search.start == std::string_view::npos) break;
    if (!search.variable) {
      from = search.start + kPrefix.size();
      continue;
    }
    out.append(text, copied, search.start - copied);
    out += inert_script_value(context.services.run_script(search.variable->body));
    copied = from = search.variable->end;
  }
  out.append(text, copied);
  text = std::move(out);
}

}  // namespace tavrelo::variable
