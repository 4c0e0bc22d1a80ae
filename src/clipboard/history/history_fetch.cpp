#include "clipboard/history/history_fetch.h"

#include <algorithm>
#include <chrono>

#include "clipboard/history/history_cache.h"
#include "clipboard/history/history_events.h"
#include "clipboard/history/history_query.h"
#include "clipboard/history/search_ranking.h"
#include "clipboard/history/semantic_scores.h"
#include "database/analytics/analytics_ids.h"
#include "database/analytics/analytics_recorder.h"
#include "utils/clock.h"
#include "utils/log.h"
#include "utils/utf8.h"

namespace tavrelo::clipboard {

namespace {

constexpr std::string_view kHistoryLogTarget = "tavrelo_lib::services::clipboard::history";

bool has_text(const std::optional<std::string>& search) {
  return search && !search->empty();
}

// "[PERF] get_clipboard_history (<how>) took <n>ms", timed from construction.
class PerfTimer {
 public:
  PerfTimer() : started_(process_clock().steady_now()) {}
  void report(std::string_view how) const {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(process_clock().steady_now() - started_)
            .count();
    log::info(log::kPerfTarget, "[PERF] get_clipboard_history (" + std::string(how) + ") took " +
                                    std::to_string(elapsed) + "ms");
  }

 private:
  Clock::SteadyTime started_;
};

std::vector<ClipboardEntry> first_entries(std::vector<ClipboardEntry> entries, std::int64_t limit) {
  if (limit >= 0 && static_cast<std::size_t>(limit) < entries.size())
    entries.resize(static_cast<std::size_t>(limit));
  return entries;
}

// Reads the first page and stores it under `generation`, read by the caller before the query.
Result<std::vector<ClipboardEntry>> load_first_page(std::uint64_t generation) {
  TAVRELO_ASSIGN_OR_RETURN(
      auto rows, list_clipboard_history_decrypted(std::nullopt, kFirstPageSize, 0, std::nullopt, false));
  history_page_caches().store_first_page(rows, generation);
  return rows;
}

Result<std::vector<ClipboardEntry>> first_page(std::int64_t limit) {
  const PerfTimer timer;
  const std::uint64_t generation = clipboard_cache_generation();
  if (auto cached = history_page_caches().first_page(generation)) {
    timer.report("cached");
    return first_entries(std::move(*cached), limit);
  }
  TAVRELO_ASSIGN_OR_RETURN(auto rows, load_first_page(generation));
  timer.report("cold");
  return first_entries(std::move(rows), limit);
}

Result<std::vector<ClipboardEntry>> ranked_search(const HistoryRequest& request, std::int64_t limit,
                                                  std::int64_t offset) {
  const std::string& search = *request.search;
  TAVRELO_ASSIGN_OR_RETURN(auto candidates,
                           list_clipboard_history_decrypted(request.filter, kSearchCandidateLimit, 0, search,
                                                            request.include_images));
  if (candidates.empty()) return candidates;
  auto scores = semantic_scores(candidates, search);
  if (!scores) {
    log::warn(kHistoryLogTarget,
              "[CLIPBOARD] Semantic search failed, falling back to LIKE e=" + scores.error_text());
    scores = SemanticScores{};
  }
  return page_slice(rank_search_results(std::move(candidates), *scores, search), offset, limit);
}

}  // namespace

Result<std::vector<ClipboardEntry>> fetch_clipboard_history(const HistoryRequest& request) {
  const std::int64_t limit = request.limit.value_or(kDefaultPageLimit);
  const std::int64_t offset = request.offset.value_or(0);
  const bool searching = has_text(request.search);

  if (!request.filter && !searching && !request.include_images && offset == 0 &&
      limit <= static_cast<std::int64_t>(kFirstPageSize))
    return first_page(limit);
  if (searching) return ranked_search(request, limit, offset);

  const PerfTimer timer;
  auto rows =
      list_clipboard_history_decrypted(request.filter, limit, offset, std::nullopt, request.include_images);
  timer.report("uncached page");
  return rows;
}

Result<std::vector<ClipboardEntry>> get_clipboard_history(const HistoryRequest& request) {
  const bool searching = has_text(request.search);
  auto& caches = history_page_caches();
  const std::string key =
      page_cache_key(request.search.value_or(""), request.limit.value_or(kDefaultPageLimit),
                     request.offset.value_or(0), request.include_images);
  const std::uint64_t generation = caches.page_generation();
  if (!request.filter) {
    if (auto hit = caches.lookup_page(key)) {
      if (searching) record_clipboard_search(*request.search, hit->size());
      return std::move(*hit);
    }
  }
  TAVRELO_ASSIGN_OR_RETURN(auto entries, fetch_clipboard_history(request));
  if (searching) record_clipboard_search(*request.search, entries.size());
  if (!request.filter) caches.store_page(key, entries, generation);
  return entries;
}

Status prime_clipboard_first_page() {
  TAVRELO_TRY(load_first_page(clipboard_cache_generation()));
  return {};
}

void record_clipboard_search(std::string_view search, std::size_t result_count) {
  database::AnalyticsMetrics metrics;
  metrics.result_count = static_cast<std::int64_t>(result_count);
  metrics.character_count = static_cast<std::int64_t>(utf8::count_chars(search));
  metrics.support_context = database::detect_support_context(search);
  (void)database::track_analytics_event_locked(
      database::AnalyticsFeature::Clipboard, database::AnalyticsAction::ClipboardSearched,
      result_count == 0 ? database::AnalyticsOutcome::Empty : database::AnalyticsOutcome::Success,
      std::nullopt, database::AnalyticsSurface::MainWindow, metrics);
}

}  // namespace tavrelo::clipboard
