#include "speech/statistics/personalization_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "speech/statistics/grouped_rows.h"
#include "utils/ascii.h"

namespace tavrelo::speech {

namespace {

constexpr std::array<std::string_view, 7> kBuckets{
    "Messaging", "Social Platforms", "Document Editors", "Development Tools", "AI Assistants", "Email",
    "Other"};

struct BucketRule {
  std::initializer_list<std::string_view> keywords;
  std::string_view bucket;
};

// In the order they are tried.
const std::array<BucketRule, 6> kRules{{
    {{"messag", "chat", "whatsapp", "slack"}, "Messaging"},
    {{"social", "twitter", "x", "reddit"}, "Social Platforms"},
    {{"doc", "word", "notion", "obsidian"}, "Document Editors"},
    {{"dev", "code", "terminal", "git"}, "Development Tools"},
    {{"mail", "outlook", "gmail"}, "Email"},
    {{"ai", "claude", "gpt", "ollama"}, "AI Assistants"},
}};

constexpr std::string_view kBucketCategories =
    "SELECT category, COUNT(*), COALESCE(SUM(word_count), 0) FROM speech_history WHERE entry_type != 'tts' "
    "GROUP BY category";

// 65 for the first session, rising to 93 at 50 sessions; 100 before any, 0 when switched off.
double overall_percentage(bool enabled, std::int64_t sessions) {
  if (!enabled) return 0.0;
  if (sessions == 0) return 100.0;
  return std::round(65.0 + 28.0 * std::min(static_cast<double>(sessions) / 50.0, 1.0));
}

}  // namespace

std::string_view personalization_bucket(std::string_view category) {
  const std::string lowered = ascii::lower(category);
  for (const BucketRule& rule : kRules)
    for (std::string_view keyword : rule.keywords)
      if (lowered.find(keyword) != std::string::npos) return rule.bucket;
  return kBuckets.back();
}

bool personalization_switched_on(const std::optional<std::string>& stored) {
  return !stored || (*stored != "false" && *stored != "0");
}

Result<PersonalizationReport> compute_personalization_report() {
  return database::shared_connection().with_connection(
      [](database::Connection& connection) -> Result<PersonalizationReport> {
        PersonalizationReport report;
        const Result<database::PreferenceValue> stored =
            database::read_preference(connection, kPersonalizationKey);
        report.is_enabled = !stored || personalization_switched_on(*stored);
        TAVRELO_ASSIGN_OR_RETURN(const std::vector<GroupRow> rows,
                                 read_group_rows(connection, kBucketCategories, std::nullopt));
        std::array<GroupRow, kBuckets.size()> buckets{};
        for (const GroupRow& row : rows) {
          const std::string_view bucket = personalization_bucket(row.label);
          const auto index = static_cast<std::size_t>(std::find(kBuckets.begin(), kBuckets.end(), bucket) -
                                                      kBuckets.begin());
          buckets[index].count += row.count;
          buckets[index].words += row.words;
          report.total_learning_points += row.count;
        }
        for (std::size_t i = 0; i < kBuckets.size(); ++i) {
          const double percentage =
              round_to_tenth(share_percent(buckets[i].count, report.total_learning_points));
          report.category_breakdown.push_back(
              {std::string(kBuckets[i]), buckets[i].count, buckets[i].words, percentage});
        }
        report.overall_percentage = overall_percentage(report.is_enabled, report.total_learning_points);
        return report;
      });
}

}  // namespace tavrelo::speech
