#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "speech/statistics/speech_statistics.h"
#include "utils/json_record.h"
#include "utils/result.h"

// The personalisation card: whether dictionary learning is on, a score, and how the voice sessions
// spread over seven kinds of application.
namespace tavrelo::speech {

inline constexpr std::string_view kPersonalizationKey = "speech_personalization_enabled";

struct PersonalizationReport {
  double overall_percentage = 0.0;
  bool is_enabled = true;
  std::int64_t total_learning_points = 0;              // history rows that are not read-aloud rows
  std::vector<SpeechCategoryStat> category_breakdown;  // always the seven buckets, in their order
};

// The bucket of a history category: the first rule with a keyword inside the lower-cased category
// (messaging, social platforms, document editors, development tools, email, AI assistants),
// else "Other".
std::string_view personalization_bucket(std::string_view category);

// Off only for the stored texts "false" and "0"; anything else, a missing row or a failed read
// is on.
bool personalization_switched_on(const std::optional<std::string>& stored);

// Under one hold of the shared connection: "Database not initialized", or the history statement's
// database text.
Result<PersonalizationReport> compute_personalization_report();

}  // namespace tavrelo::speech

namespace tavrelo::json {

template <>
struct RecordTraits<speech::PersonalizationReport> {
  using R = speech::PersonalizationReport;
  static constexpr std::string_view name = "PersonalizationReport";
  static auto fields() {
    return std::make_tuple(field("overall_percentage", &R::overall_percentage),
                           field("is_enabled", &R::is_enabled),
                           field("total_learning_points", &R::total_learning_points),
                           field("category_breakdown", &R::category_breakdown));
  }
};

}  // namespace tavrelo::json
