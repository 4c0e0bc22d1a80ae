#include "host/server/boot_document.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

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

struct MetaTag {
  std::string_view name;
  std::string_view content;
};

std::string inject_meta_tags(std::string_view html, std::initializer_list<MetaTag> tags) {
  std::size_t at = head_content_start(html);
  std::string result;
  result.reserve(html.size() + 160);
  result.append(html.substr(0, at));
  for (const MetaTag& tag : tags) {
    result += "<meta name=\"" + std::string(tag.name) + "\" content=\"" + escape_html_attribute(tag.content) +
              "\" />";
  }
  result.append(html.substr(at));
  return result;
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
  return inject_meta_tags(html, {{kWindowMetaName, label}, {kWindowTokenMetaName, token}});
}

std::string inject_desktop_name(std::string_view html, std::string_view desktop) {
  return inject_meta_tags(html, {{kDesktopMetaName, desktop}});
}

std::string inject_ticket_endpoint(std::string_view html, std::string_view endpoint) {
  return inject_meta_tags(html, {{kTicketEndpointMetaName, endpoint}});
}

}  // namespace tavrelo::host
