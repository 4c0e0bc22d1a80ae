#include "snippet_engine/inspect/resolve_variables.h"

#include <algorithm>

#include "snippet_engine/inspect/extract.h"
#include "snippet_engine/inspect/fetch/cookie_header.h"
#include "snippet_engine/inspect/fetch/inspect_url.h"
#include "snippet_engine/inspect/inspect_variable.h"
#include "utils/clock.h"

namespace tavrelo::inspect {

namespace {

std::vector<InspectCookie> consented_cookies(bool consent, const InspectResolveOptions& options) {
  if (!consent || !options.cookies) return {};
  auto cookies = options.cookies->load_cookies();
  return cookies ? std::move(cookies).value() : std::vector<InspectCookie>{};
}

// The URL's host as the domain map is keyed: as the URL parser gives it, IPv6 in brackets;
// empty when the URL does not parse.
std::string domain_key(const std::string& url) {
  const UrlCheck checked = validate_inspect_url(url);
  const auto* parsed = std::get_if<InspectUrl>(&checked);
  if (parsed == nullptr) return {};
  return parsed->host.find(':') == std::string::npos ? parsed->host : "[" + parsed->host + "]";
}

std::optional<std::string> cookies_for(const std::string& url, const std::vector<InspectCookie>& cookies,
                                       std::int64_t now) {
  if (cookies.empty()) return std::nullopt;
  const UrlCheck checked = validate_inspect_url(url);
  const auto* parsed = std::get_if<InspectUrl>(&checked);
  return parsed ? cookie_header_for(*parsed, cookies, now) : std::nullopt;
}

std::string outcome_of(const InspectVariable& variable, const DomainSelectors& selectors,
                       const std::optional<std::string>& cookie_header, const FetchOptions& fetch) {
  const FetchResult page = fetch_inspect_page(variable.url, cookie_header, fetch);
  if (!page.ok()) return std::string(fetch_error_text(page.error().code));
  std::optional<std::string> selector = variable.selector;
  if (!selector) {
    const auto configured = selectors.find(domain_key(variable.url));
    if (configured != selectors.end()) selector = configured->second;
  }
  if (!selector) return extract_error_text(NoSelector{});
  const ExtractResult extracted = extract_inspect_content(page.page(), *selector);
  return extracted.ok() ? extracted.text() : extract_error_text(extracted.error());
}

bool already_resolved(const std::vector<ResolvedInspectVariable>& resolved, const std::string& raw) {
  return std::any_of(resolved.begin(), resolved.end(), [&](const auto& entry) { return entry.raw == raw; });
}

}  // namespace

std::vector<ResolvedInspectVariable> resolve_inspect_variables(std::string_view text,
                                                               const DomainSelectors& selectors,
                                                               bool cookie_consent,
                                                               const InspectResolveOptions& options) {
  const ParsedInspectVariables parsed = parse_inspect_variables(text);
  std::vector<ResolvedInspectVariable> resolved;
  if (parsed.accepted.size() + parsed.refused.size() > kMaxInspectVariablesPerText) {
    for (const InspectVariable& variable : parsed.accepted)
      resolved.push_back({variable.raw, std::string(fetch_error_text(FetchErrorCode::TooManyVariables))});
    return resolved;
  }
  for (const RefusedInspectVariable& refused : parsed.refused)
    resolved.push_back({refused.raw, std::string(refusal_text(refused.reason))});

  const std::vector<InspectCookie> cookies = consented_cookies(cookie_consent, options);
  const std::int64_t now = cookie_time(options.now ? options.now() : process_clock().now());
  for (const InspectVariable& variable : parsed.accepted) {
    // Every occurrence of a variable's text gets its one outcome: a repeat is not fetched again.
    if (already_resolved(resolved, variable.raw)) continue;
    resolved.push_back({variable.raw, outcome_of(variable, selectors, cookies_for(variable.url, cookies, now),
                                                 options.fetch)});
  }
  return resolved;
}

}  // namespace tavrelo::inspect
