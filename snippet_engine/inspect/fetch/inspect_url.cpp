#include "snippet_engine/inspect/fetch/inspect_url.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include "utils/curl_functions.h"

namespace tavrelo::inspect {

namespace {

using UrlHandle = std::unique_ptr<CURLU, curl::UrlFree>;

std::string lower_ascii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::optional<std::string> part(const curl::Functions& curl, CURLU* url, CURLUPart which,
                                unsigned flags = 0) {
  char* raw = nullptr;
  if (curl.url_get(url, which, &raw, flags) != CURLUE_OK) return std::nullopt;
  return std::string(std::unique_ptr<char, curl::TextFree>(raw).get());
}

// The scheme a text names ("x:" with x a valid scheme), lower case; none when it names none.
std::optional<std::string> leading_scheme(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == 0 || colon == std::string_view::npos || !std::isalpha(static_cast<unsigned char>(text[0])))
    return std::nullopt;
  for (char c : text.substr(0, colon))
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
  return lower_ascii(std::string(text.substr(0, colon)));
}

InspectFetchError scheme_error(const std::string& scheme) {
  if (scheme == "http") return {FetchErrorCode::HttpsRequired, {}};
  return {FetchErrorCode::Blocked, "blocked scheme: " + scheme};
}

UrlCheck check_parsed(const curl::Functions& curl, CURLU* url) {
  const std::string scheme = lower_ascii(part(curl, url, CURLUPART_SCHEME).value_or(""));
  if (scheme != "https") return scheme_error(scheme);
  std::string host = lower_ascii(part(curl, url, CURLUPART_HOST, CURLU_PUNYCODE).value_or(""));
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host.empty()) return InspectFetchError{FetchErrorCode::InvalidUrl, "missing hostname"};
  curl.url_set(url, CURLUPART_HOST,
               host.find(':') == std::string::npos ? host.c_str() : ("[" + host + "]").c_str(), 0);
  auto text = part(curl, url, CURLUPART_URL);
  if (!text) return InspectFetchError{FetchErrorCode::InvalidUrl, "unusable URL"};
  return InspectUrl{*text, host, part(curl, url, CURLUPART_PORT, CURLU_DEFAULT_PORT).value_or("443"),
                    part(curl, url, CURLUPART_PATH).value_or("/")};
}

}  // namespace

UrlCheck validate_inspect_url(std::string_view url) {
  const auto& loaded = curl::functions();
  if (!loaded) return InspectFetchError{FetchErrorCode::InvalidUrl, loaded.error_text()};
  const curl::Functions& curl = *loaded;
  UrlHandle handle(curl.url());
  if (!handle) return InspectFetchError{FetchErrorCode::InvalidUrl, "out of memory"};
  const std::string text(url);
  const CURLUcode parsed = curl.url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (parsed != CURLUE_OK) {
    // The parser only knows hierarchical URLs; a text naming another scheme is still that scheme.
    if (auto scheme = leading_scheme(text); scheme && *scheme != "https") return scheme_error(*scheme);
    return InspectFetchError{FetchErrorCode::InvalidUrl, curl.url_strerror(parsed)};
  }
  return check_parsed(curl, handle.get());
}

std::optional<std::string> url_parse_error(std::string_view url) {
  const auto& loaded = curl::functions();
  if (!loaded) return loaded.error_text();
  const curl::Functions& curl = *loaded;
  UrlHandle handle(curl.url());
  if (!handle) return "out of memory";
  const CURLUcode parsed =
      curl.url_set(handle.get(), CURLUPART_URL, std::string(url).c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (parsed != CURLUE_OK) return std::string(curl.url_strerror(parsed));
  return std::nullopt;
}

UrlCheck resolve_redirect_target(const InspectUrl& base, std::string_view reference) {
  const auto& loaded = curl::functions();
  if (!loaded) return InspectFetchError{FetchErrorCode::InvalidUrl, loaded.error_text()};
  const curl::Functions& curl = *loaded;
  UrlHandle handle(curl.url());
  if (!handle || curl.url_set(handle.get(), CURLUPART_URL, base.text.c_str(), 0) != CURLUE_OK)
    return InspectFetchError{FetchErrorCode::InvalidUrl, "invalid redirect target: unusable base"};
  const std::string target(reference);
  const CURLUcode resolved =
      curl.url_set(handle.get(), CURLUPART_URL, target.c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (resolved != CURLUE_OK) {
    if (auto scheme = leading_scheme(target); scheme && *scheme != "https") return scheme_error(*scheme);
    return InspectFetchError{FetchErrorCode::InvalidUrl,
                             std::string("invalid redirect target: ") + curl.url_strerror(resolved)};
  }
  return check_parsed(curl, handle.get());
}

}  // namespace tavrelo::inspect
