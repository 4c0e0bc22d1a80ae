#include "host/boot_document.h"

#include <algorithm>
#include <cctype>

namespace tavrelo::host {

namespace {

// Where the head's content begins: just after "<head>" or "<head ...>", matched without regard
// to case; the start of the document when there is no head tag.
std::size_t head_content_start(std::string_view html) {
  std::string lower(html);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::size_t at = lower.find("<head"); at != std::string::npos; at = lower.find("<head", at + 1)) {
    std::size_t after = at + 5;
    if (after < lower.size() &&
        (lower[after] == '>' || std::isspace(static_cast<unsigned char>(lower[after])))) {
      std::size_t close = lower.find('>', after);
      return close == std::string::npos ? 0 : close + 1;
    }
  }
  return 0;
}

std::string meta_tag(std::string_view name, std::string_view content) {
  return "<meta name=\"" + std::string(name) + "\" content=\"" + escape_html_attribute(content) + "\" />";
}

}  // namespace

std::string escape_html_attribute(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string inject_window_identity(std::string_view html, std::string_view label, std::string_view token) {
  std::size_t at = head_content_start(html);
  std::string result;
  result.reserve(html.size() + 160);
  result.append(html.substr(0, at));
  result += meta_tag(kWindowMetaName, label);
  result += meta_tag(kWindowTokenMetaName, token);
  result.append(html.substr(at));
  return result;
}

}  // namespace tavrelo::host
