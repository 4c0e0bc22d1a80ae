#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "snippet_engine/inspect/fetch/fetch_error.h"
#include "snippet_engine/inspect/fetch/host_resolver.h"
#include "utils/threads/runtime.h"

namespace tavrelo::inspect {

inline constexpr std::size_t kMaxPageBytes = 2'097'152;
inline constexpr int kMaxRedirects = 3;

struct FetchOptions {
  std::chrono::milliseconds timeout{3'000};
  // Every answer of this resolver passes the blocked-range check before it is used.
  HostResolver resolver = resolve_with_system;
  // Test seams, empty in the program: host names answered with an address that is not checked
  // (a test server on loopback), and trust anchors in place of the system's.
  std::map<std::string, std::string> unchecked_test_hosts;
  std::optional<std::string> ca_file;
  std::optional<runtime::AbortHandle> abort;
};

struct FetchResult {
  std::variant<std::string, InspectFetchError> outcome;

  bool ok() const { return outcome.index() == 0; }
  const std::string& page() const { return std::get<0>(outcome); }
  const InspectFetchError& error() const { return std::get<1>(outcome); }
};

// GETs an https page for an inspect variable: every hop's host is resolved and each address
// checked against the blocked ranges, and the connection is pinned to the checked address; at
// most 3 redirects (each target validated again), a time-out per request and a 2 MiB body.
// The body comes back decoded as UTF-8 (invalid sequences replaced). Blocks the calling thread.
FetchResult fetch_inspect_page(std::string_view url, const std::optional<std::string>& cookie_header,
                               const FetchOptions& options = {});

}  // namespace tavrelo::inspect
