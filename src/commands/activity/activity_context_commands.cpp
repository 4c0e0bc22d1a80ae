#include "commands/activity/activity_context_commands.h"

#include "activity/dashboard/context_rules.h"
#include "activity/runtime/activity_services.h"
#include "database/analytics/analytics_cleanup.h"
#include "database/shared_connection.h"
#include "utils/json_record.h"

namespace tavrelo::json {

template <>
struct RecordTraits<activity::ActivityNotificationRule> {
  using R = activity::ActivityNotificationRule;
  static constexpr std::string_view name = "ActivityNotificationRuleUI";
  static auto fields() {
    return std::make_tuple(field("id", &R::id), field("ruleType", &R::rule_type),
                           field("threshold", &R::threshold), field("enabled", &R::enabled),
                           field("createdAt", &R::created_at));
  }
};

template <>
struct RecordTraits<activity::PinnedContext> {
  using R = activity::PinnedContext;
  static constexpr std::string_view name = "PinnedContextUI";
  static auto fields() {
    return std::make_tuple(field("id", &R::id), field("kind", &R::kind), field("label", &R::label),
                           field("cumulativeCount", &R::cumulative_count), field("pinnedAt", &R::pinned_at));
  }
};

}  // namespace tavrelo::json

namespace tavrelo::commands {

namespace {

// Runs `work` on a connection of the command's own to the activity database; the connection closes
// when the command ends.
template <typename Work>
auto on_activity_db(Work&& work) -> std::invoke_result_t<Work, database::Connection&> {
  auto database = activity::open_stored_activity_db();
  if (!database) return database.error();
  return work(database->connection());
}

struct ContextArgs {
  std::string kind;
  std::string label;
};

Result<ContextArgs> context_args(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string kind, call.args.required<std::string>("kind"));
  TAVRELO_ASSIGN_OR_RETURN(std::string label, call.args.required<std::string>("label"));
  return ContextArgs{std::move(kind), std::move(label)};
}

Status delete_feature_usage(database::AnalyticsFeature feature) {
  return database::shared_connection().with_connection([feature](database::Connection& connection) {
    return database::delete_analytics_by_feature(connection, feature);
  });
}

Result<Json> hide_and_delete_activity_context(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const ContextArgs context, context_args(call));
  TAVRELO_TRY(on_activity_db([&](database::Connection& connection) {
    return activity::hide_and_delete_context(connection, context.kind, context.label, process_clock().now());
  }));
  return Json(nullptr);
}

Result<Json> clear_all_activity_history(const CommandCall&) {
  TAVRELO_TRY(on_activity_db(
      [](database::Connection& connection) { return activity::clear_recorded_activity(connection); }));
  // The queue is empty now: the screenshots it pointed at, and their previews, go with it.
  activity::delete_screenshot_files(activity::activity_data_dir() / "screenshots");
  TAVRELO_TRY(delete_feature_usage(database::AnalyticsFeature::ActivityTracker));
  TAVRELO_TRY(delete_feature_usage(database::AnalyticsFeature::Journal));
  return Json(nullptr);
}

Result<Json> export_activity_timesheet(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string date, call.args.required<std::string>("dateString"));
  TAVRELO_TRY(call.args.required<std::string>("format"));
  return Json("Timesheet Export for " + date + "\nNot fully implemented yet.");
}

Result<Json> set_activity_notification_rule(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string rule_type, call.args.required<std::string>("ruleType"));
  TAVRELO_ASSIGN_OR_RETURN(const std::uint32_t threshold, call.args.required<std::uint32_t>("threshold"));
  TAVRELO_ASSIGN_OR_RETURN(const bool enabled, call.args.required<bool>("enabled"));
  TAVRELO_ASSIGN_OR_RETURN(const std::string id, on_activity_db([&](database::Connection& connection) {
                             return activity::add_notification_rule(connection, rule_type, threshold, enabled,
                                                                    process_clock().now());
                           }));
  return Json(id);
}

Result<Json> get_activity_notification_rules(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(const auto rules, on_activity_db(activity::list_notification_rules));
  return json::write_value(rules);
}

Result<Json> delete_activity_notification_rule(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string id, call.args.required<std::string>("id"));
  TAVRELO_TRY(on_activity_db(
      [&](database::Connection& connection) { return activity::delete_notification_rule(connection, id); }));
  return Json(nullptr);
}

Result<Json> pin_activity_context(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const ContextArgs context, context_args(call));
  TAVRELO_TRY(on_activity_db([&](database::Connection& connection) {
    return activity::pin_context(connection, context.kind, context.label, process_clock().now());
  }));
  return Json(nullptr);
}

Result<Json> unpin_activity_context(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const ContextArgs context, context_args(call));
  TAVRELO_TRY(on_activity_db([&](database::Connection& connection) {
    return activity::unpin_context(connection, context.kind, context.label);
  }));
  return Json(nullptr);
}

Result<Json> get_pinned_contexts(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(const auto pins, on_activity_db([](database::Connection& connection) {
                             return activity::list_pinned_contexts(connection, process_clock().now());
                           }));
  return json::write_value(pins);
}

}  // namespace

void register_activity_context_commands(CommandRegistry& registry) {
  registry.add("hide_and_delete_activity_context", hide_and_delete_activity_context);
  registry.add("clear_all_activity_history", clear_all_activity_history);
  registry.add("export_activity_timesheet", export_activity_timesheet);
  registry.add("set_activity_notification_rule", set_activity_notification_rule);
  registry.add("get_activity_notification_rules", get_activity_notification_rules);
  registry.add("delete_activity_notification_rule", delete_activity_notification_rule);
  registry.add("pin_activity_context", pin_activity_context);
  registry.add("unpin_activity_context", unpin_activity_context);
  registry.add("get_pinned_contexts", get_pinned_contexts);
}

}  // namespace tavrelo::commands
