#include "snippet_engine/inspect/fetch/page_fetcher.h"

#include <arpa/inet.h>

#include "snippet_engine/inspect/fetch/blocked_address.h"
#include "snippet_engine/inspect/fetch/https_get.h"
#include "snippet_engine/inspect/fetch/inspect_url.h"
#include "utils/utf8.h"

namespace tavrelo::inspect {

namespace {

using AddressCheck = std::variant<std::string, InspectFetchError>;

bool is_ip_literal(const std::string& host) {
  unsigned char buffer[16];
  return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

// The address to connect to: the host's own when it is a literal, else the first resolved one
// once every resolved address has passed the check.
AddressCheck checked_address(const InspectUrl& url, const FetchOptions& options) {
  if (auto test_host = options.unchecked_test_hosts.find(url.host); test_host != options.unchecked_test_hosts.end())
    return test_host->second;
  std::vector<std::string> addresses;
  if (is_ip_literal(url.host)) {
    addresses.push_back(url.host);
  } else {
    auto resolved = options.resolver(url.host, url.port);
    if (!resolved) return InspectFetchError{FetchErrorCode::ResolveFailed, resolved.error_text()};
    addresses = std::move(resolved).value();
  }
  if (addresses.empty()) return InspectFetchError{FetchErrorCode::ResolveFailed, "no addresses resolved"};
  for (const auto& address : addresses)
    if (is_blocked_ip(address)) return InspectFetchError{FetchErrorCode::Blocked, "resolved to blocked IP: " + address};
  return addresses.front();
}

InspectFetchError transfer_error(const HttpsGetError& error) {
  switch (error.kind) {
    case HttpsGetFailure::Timeout:
      return {FetchErrorCode::Timeout, {}};
    case HttpsGetFailure::TooLarge:
      return {FetchErrorCode::TooLarge, {}};
    case HttpsGetFailure::Other:
      break;
  }
  return {FetchErrorCode::RequestFailed, error.message};
}

}  // namespace

FetchResult fetch_inspect_page(std::string_view url, const std::optional<std::string>& cookie_header,
                               const FetchOptions& options) {
  UrlCheck current = validate_inspect_url(url);
  for (int redirects_left = kMaxRedirects;;) {
    if (auto* error = std::get_if<InspectFetchError>(&current)) return {std::move(*error)};
    const InspectUrl& target = std::get<InspectUrl>(current);
    AddressCheck address = checked_address(target, options);
    if (auto* error = std::get_if<InspectFetchError>(&address)) return {std::move(*error)};

    const HttpsGetOutcome outcome = https_get({.url = target.text,
                                               .pinned_address = std::get<std::string>(address),
                                               .host = target.host,
                                               .port = target.port,
                                               .cookie_header = cookie_header,
                                               .timeout = options.timeout,
                                               .max_body_bytes = kMaxPageBytes,
                                               .ca_file = options.ca_file,
                                               .abort = options.abort});
    if (!outcome.response) return {transfer_error(outcome.error)};
    const HttpsGetResponse& response = *outcome.response;

    if (response.status >= 200 && response.status < 300) return {utf8::to_valid(response.body)};
    if (response.status < 300 || response.status > 399)
      return {InspectFetchError{FetchErrorCode::HttpStatus, std::to_string(response.status)}};
    if (redirects_left == 0) return {InspectFetchError{FetchErrorCode::TooManyRedirects, {}}};
    --redirects_left;
    if (!response.location || response.location->empty() || !utf8::is_valid(*response.location))
      return {InspectFetchError{FetchErrorCode::RequestFailed, "redirect without Location header"}};
    current = resolve_redirect_target(target, *response.location);
  }
}

}  // namespace tavrelo::inspect
