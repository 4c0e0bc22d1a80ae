#include "snippet_engine/inspect/fetch/cookie_header.h"

namespace tavrelo::inspect {

namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kEpochOffsetSeconds = 11'644'473'600;

bool domain_matches(const std::string& host, const std::string& domain) {
  if (domain.starts_with('.')) return host == std::string_view(domain).substr(1) || host.ends_with(domain);
  return host == domain;
}

bool matches(const InspectUrl& url, const InspectCookie& cookie, std::int64_t now) {
  // Every inspect URL is https, so a secure cookie may always go along.
  return domain_matches(url.host, cookie.domain) && url.path.starts_with(cookie.path) &&
         (cookie.expires <= 0 || cookie.expires >= now);
}

}  // namespace

std::int64_t cookie_time(std::chrono::system_clock::time_point time) {
  using std::chrono::microseconds;
  return std::chrono::duration_cast<microseconds>(time.time_since_epoch()).count() +
         kEpochOffsetSeconds * 1'000'000;
}

std::optional<std::string> cookie_header_for(const InspectUrl& url, const std::vector<InspectCookie>& cookies,
                                             std::int64_t now) {
  std::optional<std::string> header;
  for (const InspectCookie& cookie : cookies) {
    if (!matches(url, cookie, now)) continue;
    header = header ? *header + "; " : std::string();
    *header += cookie.name + "=" + cookie.value;
  }
  return header;
}

}  // namespace tavrelo::inspect
