#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "services/web_search/web_search_result.h"

// Search results as prompt material and as visible sources.
namespace tavrelo::web_search {

// The block's fixed opening (445 bytes): title line, instruction line, empty line.
extern const std::string_view kGroundingHeader;

// The header followed by whole numbered entries ("[i] [title](address)", "Domain: ",
// "Snippet: ") for as long as the estimated tokens (bytes / 4) stay within `token_budget`; the
// first entry that does not fit ends the block. Trailing white space removed.
std::string build_web_grounding_context(const std::vector<WebSearchResult>& results,
                                        std::size_t token_budget);

// The answer followed by a reference line "[i]: address "title"" for each result it cites as
// "[i]" without already holding "[i]:"; unchanged when it cites none.
std::string append_source_citations(std::string_view answer, const std::vector<WebSearchResult>& results);

// The address without tracking parameters, as shown to the user.
std::string clean_source_url(std::string_view address);

}  // namespace tavrelo::web_search
