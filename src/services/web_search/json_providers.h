#pragma once

#include "services/web_search/provider_call.h"

// The providers that answer with JSON.
namespace tavrelo::web_search {

// POST {base}/search with the key in the body.
SearchOutcome search_tavily(const ProviderCall& call);
// GET {base}/res/v1/web/search?q=&count= with the key in "X-Subscription-Token".
SearchOutcome search_brave(const ProviderCall& call);
// GET {instance}/search?q=&format=json, the user's instance or the default one; no key.
SearchOutcome search_searxng(const ProviderCall& call);

}  // namespace tavrelo::web_search
