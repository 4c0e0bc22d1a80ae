#include "host/gtk/page_address.h"

#include <algorithm>
#include <cctype>

#include "host/server/boot_document.h"
#include "utils/json.h"

namespace tavrelo::host {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool is_web_address(std::string_view url) {
  const std::string scheme = lower(url.substr(0, url.find(':')));
  return (scheme == "http" || scheme == "https") && !origin_of(url).empty();
}

}  // namespace

std::string window_page_address(std::string_view server_origin, const WindowOptions& options) {
  if (is_web_address(options.url)) return options.url;
  if (options.url.empty()) return std::string(server_origin) + "/?window=" + options.label;
  if (options.url.front() != '/') return std::string(server_origin) + "/" + options.url;
  return std::string(server_origin) + options.url;
}

std::string origin_of(std::string_view url) {
  const std::size_t separator = url.find("://");
  if (separator == std::string_view::npos || separator == 0) return {};
  const std::string_view scheme = url.substr(0, separator);
  if (!std::all_of(scheme.begin(), scheme.end(),
                   [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; })) {
    return {};
  }
  const std::size_t host_start = separator + 3;
  const std::size_t host_end = std::min(url.find_first_of("/?#", host_start), url.size());
  const std::string_view authority = url.substr(host_start, host_end - host_start);
  // Credentials before the host ("http://user@host") would let a look-alike pass for the host.
  if (authority.empty() || authority.find('@') != std::string_view::npos) return {};
  return lower(scheme) + "://" + lower(authority);
}

bool may_navigate_to(std::string_view target, std::string_view server_origin, std::string_view home) {
  if (target == "about:blank") return true;
  const std::string origin = origin_of(target);
  if (origin.empty()) return false;
  return origin == lower(server_origin) || origin == origin_of(home);
}

std::string window_identity_script(std::string_view server_origin, std::string_view label,
                                   std::string_view token) {
  // The values go in as JSON strings, so no label or token can end the script's string early.
  const std::string tags = Json::array({Json::array({std::string(kWindowMetaName), std::string(label)}),
                                        Json::array({std::string(kWindowTokenMetaName), std::string(token)}),
                                        Json::array({std::string(kEventsMetaName), "window"})})
                               .dump();
  // The web view's allow list matches hosts but not ports: the origin is checked here too.
  return "(function () {\n"
         "  if (window.location.origin !== " +
         Json(std::string(server_origin)).dump() +
         ") return;\n"
         "  var root = document.documentElement;\n"
         "  if (!root) return;\n"
         "  " +
         tags +
         ".forEach(function (tag) {\n"
         "    var meta = document.createElement('meta');\n"
         "    meta.name = tag[0];\n"
         "    meta.content = tag[1];\n"
         "    root.insertBefore(meta, root.firstChild);\n"
         "  });\n"
         "})();\n";
}

}  // namespace tavrelo::host
