#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clipboard/history/history_entry.h"
#include "utils/result.h"

namespace tavrelo::clipboard {

inline constexpr std::int64_t kDefaultPageLimit = 50;
inline constexpr std::int64_t kSearchCandidateLimit = 1000;

// What the history command asks for; absent limit and offset mean 50 and 0.
struct HistoryRequest {
  std::optional<ClipboardFilter> filter;
  std::optional<std::int64_t> limit;
  std::optional<std::int64_t> offset;
  std::optional<std::string> search;
  bool include_images = true;
};

// The page behind the command: the cached first page when it serves, a ranked search when there
// is a search text, else a plain page query.
Result<std::vector<ClipboardEntry>> fetch_clipboard_history(const HistoryRequest& request);

// The command: the page cache for unfiltered requests, then `fetch_clipboard_history`; every
// search is counted as a usage event.
Result<std::vector<ClipboardEntry>> get_clipboard_history(const HistoryRequest& request);

// Loads the first page into its cache (the snippet cache refresh does this at start-up), under
// the generation read before the query.
Status prime_clipboard_first_page();

// One clipboard_searched event; its failure is ignored.
void record_clipboard_search(std::string_view search, std::size_t result_count);

}  // namespace tavrelo::clipboard
