#include "embeddings/hybrid_search.h"

#include <algorithm>

#include "database/analytics/analytics_ids.h"
#include "database/analytics/analytics_recorder.h"
#include "snippets/snippet_hooks.h"
#include "snippets/snippet_store.h"
#include "utils/json_writer.h"

namespace tavrelo::embeddings {

namespace {

Result<std::vector<Json>> load_snippet_records() {
  TAVRELO_ASSIGN_OR_RETURN(auto snippets, services::get_all_snippets());
  std::vector<Json> records;
  records.reserve(snippets.size());
  for (const auto& snippet : snippets) records.push_back(json::write_value(snippet));
  return records;
}

std::int64_t character_count(std::string_view utf8) {
  return std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

void record_search_usage(const SearchUsage& usage) {
  using namespace database;
  AnalyticsMetrics metrics;
  metrics.duration_ms = usage.duration.count();
  metrics.result_count = static_cast<std::int64_t>(usage.result_count);
  metrics.character_count = character_count(usage.query);
  metrics.support_context = detect_support_context(usage.query);
  (void)track_analytics_event_locked(AnalyticsFeature::Vozuvivavi, AnalyticsAction::SearchCompleted,
                                     usage.result_count == 0 ? AnalyticsOutcome::Empty : AnalyticsOutcome::Success,
                                     opaque_source_id("search", usage.query), AnalyticsSurface::MainWindow, metrics);
}

}  // namespace

HybridSearchServices default_hybrid_search_services() {
  return HybridSearchServices{load_snippet_records, [] { services::emit_all("search-pulling-model", nullptr); },
                              record_search_usage};
}

}  // namespace tavrelo::embeddings
