#include "ollama/engine_sources.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

#include "ollama/preferences.h"
#include "utils/threads/guarded_value.h"

namespace tavrelo::ollama {

namespace {

GuardedValue<EngineSources>& sources_slot() {
  static GuardedValue<EngineSources> slot;
  return slot;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// The host of an http address is an IPv4 literal in 127.0.0.0/8 (no user part, no name).
bool is_loopback_http(std::string_view url) {
  constexpr std::string_view kHttp = "http://";
  if (!starts_with_ignoring_case(url, kHttp)) return false;
  const std::string_view rest = url.substr(kHttp.size());
  const std::string host(rest.substr(0, rest.find_first_of(":/?#@")));
  if (rest.size() > host.size() && rest[host.size()] == '@') return false;
  in_addr address{};
  if (inet_pton(AF_INET, host.c_str(), &address) != 1) return false;
  return (ntohl(address.s_addr) >> 24) == 127;
}

}  // namespace

EngineSources engine_sources() {
  return sources_slot().get();
}

Status set_engine_sources(EngineSources sources) {
  // The account pages are only ever opened in the browser, never fetched: https is enough.
  TAVRELO_TRY(check_download_address(sources.service_site, false));
  TAVRELO_TRY(check_download_address(sources.installer_url, sources.allow_loopback_http));
  if (trim_blank(sources.installer_publisher).empty()) return Error("The installer publisher is not set");
  if (trim_blank(sources.model_hub_prefix).empty()) return Error("The model hub prefix is not set");
  sources_slot().set(std::move(sources));
  return {};
}

Status check_download_address(std::string_view url, bool allow_loopback_http) {
  constexpr std::string_view kHttps = "https://";
  if (starts_with_ignoring_case(url, kHttps) && url.size() > kHttps.size()) return {};
  if (allow_loopback_http && is_loopback_http(url)) return {};
  return Error("the address is not https: " + std::string(url));
}

}  // namespace tavrelo::ollama
