#include "webui/html_scripts.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace tavrelo::webui {

namespace {

std::string lower_case(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool is_tag_name_end(char c) { return c == '>' || c == '/' || std::isspace(static_cast<unsigned char>(c)); }

bool has_src_attribute(std::string_view attributes) {
  for (std::size_t at = attributes.find("src"); at != std::string_view::npos; at = attributes.find("src", at + 1)) {
    bool starts_word = at == 0 || std::isspace(static_cast<unsigned char>(attributes[at - 1]));
    std::size_t after = at + 3;
    bool ends_word = after == attributes.size() || attributes[after] == '=' || is_tag_name_end(attributes[after]);
    if (starts_word && ends_word) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string_view> inline_scripts(std::string_view html) {
  const std::string lower = lower_case(html);
  std::vector<std::string_view> scripts;
  std::size_t at = 0;
  while ((at = lower.find("<script", at)) != std::string::npos) {
    std::size_t name_end = at + 7;
    if (name_end >= lower.size() || !is_tag_name_end(lower[name_end])) {
      at = name_end;
      continue;
    }
    std::size_t open_end = lower.find('>', name_end);
    if (open_end == std::string::npos) break;
    std::size_t close = lower.find("</script", open_end + 1);
    if (close == std::string::npos) break;
    if (!has_src_attribute(std::string_view(lower).substr(name_end, open_end - name_end))) {
      scripts.push_back(html.substr(open_end + 1, close - open_end - 1));
    }
    at = close + 8;
  }
  return scripts;
}

}  // namespace tavrelo::webui
