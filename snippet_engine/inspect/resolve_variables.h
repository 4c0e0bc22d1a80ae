#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "snippet_engine/inspect/domain_selectors.h"
#include "snippet_engine/inspect/fetch/inspect_cookie.h"
#include "snippet_engine/inspect/fetch/page_fetcher.h"

namespace tavrelo::inspect {

// More inspect variables than this in one text: none is fetched.
inline constexpr std::size_t kMaxInspectVariablesPerText = 3;

struct InspectResolveOptions {
  FetchOptions fetch;
  // Asked once per text when the user consented; null: no cookies.
  std::shared_ptr<InspectCookieSource> cookies;
  // The wall time cookies expire against; empty: the process clock.
  std::function<std::chrono::system_clock::time_point()> now;
};

// One variable's text and the plain text that replaces every occurrence of it. The outcome is
// outside text: the caller inserts it literally.
struct ResolvedInspectVariable {
  std::string raw;
  std::string outcome;
  bool operator==(const ResolvedInspectVariable&) const = default;
};

// The inspect variables of `text`, each with what replaces it: the refusal texts, the cap's
// text for every accepted variable when the text holds more than three, else each page
// fetched in turn (with the consented cookies) and its element extracted with the variable's
// selector or the host's default one. Refused variables under the cap stay out of the list.
// Fetches block the calling thread, one page at a time.
std::vector<ResolvedInspectVariable> resolve_inspect_variables(std::string_view text,
                                                               const DomainSelectors& selectors,
                                                               bool cookie_consent,
                                                               const InspectResolveOptions& options = {});

}  // namespace tavrelo::inspect
