#include "services/web_search/service_endpoints.h"

#include "clipboard/links/form_encoding.h"
#include "clipboard/links/web_url.h"
#include "database/preference_store.h"
#include "utils/utf8.h"

namespace tavrelo::web_search {

namespace {

std::string setting_or(std::string_view key, std::string_view fallback) {
  auto stored = database::preference_or_none(key);
  const std::string_view trimmed = stored ? utf8::trim_white_space(*stored) : std::string_view();
  return std::string(trimmed.empty() ? fallback : trimmed);
}

bool is_web_scheme(const clipboard::WebUrl& url) {
  return url.scheme == "http" || url.scheme == "https";
}

bool is_loopback_host(std::string_view host) {
  if (host == "localhost" || host == "[::1]") return true;
  return host.starts_with("127.") && host.find_first_not_of("0123456789.") == std::string_view::npos;
}

}  // namespace

WebSearchEndpoints load_web_search_endpoints() {
  return {setting_or(kDuckDuckGoEndpointKey, "https://html.duckduckgo.com"),
          setting_or(kTavilyEndpointKey, "https://api.tavily.com"),
          setting_or(kBraveEndpointKey, "https://api.search.brave.com"),
          setting_or(kDefaultSearxngKey, "https://searx.be")};
}

std::string join_path(std::string_view base, std::string_view path) {
  while (base.ends_with('/')) base.remove_suffix(1);
  return std::string(base) + std::string(path);
}

std::optional<std::string> key_transport_refusal(std::string_view address) {
  const auto url = clipboard::parse_web_url(address);
  if (!url || !is_web_scheme(*url) || !url->host) return std::string("not an http or https address");
  if (url->scheme == "https" || is_loopback_host(*url->host)) return std::nullopt;
  return std::string("keys are sent only over https or to this machine");
}

Result<std::string> address_with_query(std::string_view address,
                                       const std::vector<std::pair<std::string, std::string>>& pairs) {
  auto url = clipboard::parse_web_url(address);
  if (!url || !is_web_scheme(*url) || !url->host) return Error("relative URL without a base");
  const std::string encoded = clipboard::form_encode(pairs);
  url->query = url->query && !url->query->empty() ? *url->query + "&" + encoded : encoded;
  return url->serialize();
}

}  // namespace tavrelo::web_search
