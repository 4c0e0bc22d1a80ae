#include "commands/activity/activity_dashboard_commands.h"

#include "activity/dashboard/page_data_builder.h"
#include "utils/json_record.h"
#include "utils/json_writer.h"
#include "utils/threads/blocking_call.h"

namespace tavrelo::json {

template <>
struct RecordTraits<activity::TopContext> {
  using R = activity::TopContext;
  static constexpr std::string_view name = "TopContext";
  static auto fields() {
    return std::make_tuple(field("kind", &R::kind), field("label", &R::label), field("count", &R::count));
  }
};

template <>
struct RecordTraits<activity::InputDensityPoint> {
  using R = activity::InputDensityPoint;
  static constexpr std::string_view name = "InputDensityPoint";
  static auto fields() {
    return std::make_tuple(field("timestamp", &R::timestamp), field("inputEvents", &R::input_events),
                           field("durationSeconds", &R::duration_seconds),
                           field("isDeepWork", &R::is_deep_work));
  }
};

template <>
struct RecordTraits<activity::DashboardData> {
  using R = activity::DashboardData;
  static constexpr std::string_view name = "DashboardData";
  static auto fields() {
    return std::make_tuple(field("topContexts", &R::top_contexts),
                           field("inputDensityTimeline", &R::input_density_timeline),
                           field("contextSwitchCount", &R::context_switch_count));
  }
};

template <>
struct RecordTraits<activity::JournalClaim> {
  using R = activity::JournalClaim;
  static constexpr std::string_view name = "JournalClaim";
  static auto fields() { return std::make_tuple(field("id", &R::id), field("text", &R::text)); }
};

template <>
struct RecordTraits<activity::JournalData> {
  using R = activity::JournalData;
  static constexpr std::string_view name = "JournalData";
  static auto fields() {
    return std::make_tuple(field("date", &R::date), field("truthScore", &R::truth_score),
                           field("dominantState", &R::dominant_state), field("claims", &R::claims));
  }
};

// Written by hand for its confidence: the generic writer would widen the float to a double.
template <>
struct Encoder<activity::EvidenceItem> {
  static Json encode(const activity::EvidenceItem& item) {
    Json object = Json::object();
    object["claimId"] = item.claim_id;
    object["sourceKey"] = item.source_key;
    object["displayValue"] = item.display_value;
    object["privacyLevel"] = item.privacy_level;
    object["visibility"] = item.visibility;
    object["confidence"] = float32_number(item.confidence);
    return object;
  }
};

template <>
struct RecordTraits<activity::ActivityPageData> {
  using R = activity::ActivityPageData;
  static constexpr std::string_view name = "ActivityPageData";
  static auto fields() {
    return std::make_tuple(field("dashboard", &R::dashboard), field("journal", &R::journal),
                           field("evidence", &R::evidence));
  }
};

}  // namespace tavrelo::json

namespace tavrelo::commands {

namespace {

constexpr std::string_view kPageDataPanicked = "Activity page data task panicked: ";

Result<Json> get_activity_page_data(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const auto date_text, call.args.optional<std::string>("dateString"));
  const auto day = activity::page_day(date_text);
  TAVRELO_ASSIGN_OR_RETURN(const activity::ActivityPageData page,
                           runtime::run_blocking<activity::ActivityPageData>(
                               runtime::process_runtime(),
                               [day] { return activity::build_activity_page_data(day); }, kPageDataPanicked));
  return json::write_value(page);
}

}  // namespace

void register_activity_dashboard_commands(CommandRegistry& registry) {
  registry.add("get_activity_page_data", get_activity_page_data);
}

}  // namespace tavrelo::commands
