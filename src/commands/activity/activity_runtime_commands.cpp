#include "commands/activity/activity_runtime_commands.h"

#include "activity/runtime/activity_services.h"
#include "utils/json_record.h"

namespace tavrelo::json {

template <>
struct RecordTraits<activity::ActivityRuntimeStatus> {
  using R = activity::ActivityRuntimeStatus;
  static constexpr std::string_view name = "ActivityRuntimeStatus";
  static auto fields() {
    return std::make_tuple(
        field("userEnabled", &R::user_enabled), field("captureRunning", &R::capture_running),
        field("queueProcessorRunning", &R::queue_processor_running),
        field("inferenceRunning", &R::inference_running), field("disabledReason", &R::disabled_reason));
  }
};

}  // namespace tavrelo::json

namespace tavrelo::commands {

namespace {

using activity::ActivityRuntime;
using activity::ActivityRuntimeStatus;

template <typename Change>
Result<Json> with_runtime(Change&& change) {
  TAVRELO_ASSIGN_OR_RETURN(const auto runtime, activity::activity_runtime());
  TAVRELO_ASSIGN_OR_RETURN(const ActivityRuntimeStatus status, change(*runtime));
  return json::write_value(status);
}

Result<Json> get_activity_runtime_status(const CommandCall&) {
  return with_runtime([](ActivityRuntime& runtime) { return runtime.status(); });
}

Result<Json> enable_activity_runtime(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const bool consent, call.args.required<bool>("consentGranted"));
  return with_runtime([consent](ActivityRuntime& runtime) { return runtime.enable(consent); });
}

Result<Json> disable_activity_runtime(const CommandCall&) {
  return with_runtime([](ActivityRuntime& runtime) { return runtime.disable(); });
}

Result<Json> pause_activity_runtime(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string mode, call.args.required<std::string>("mode"));
  return with_runtime([&mode](ActivityRuntime& runtime) { return runtime.pause(mode); });
}

}  // namespace

void register_activity_runtime_commands(CommandRegistry& registry) {
  registry.add("get_activity_runtime_status", get_activity_runtime_status);
  registry.add("enable_activity_runtime", enable_activity_runtime);
  registry.add("disable_activity_runtime", disable_activity_runtime);
  registry.add("pause_activity_runtime", pause_activity_runtime);
}

}  // namespace tavrelo::commands
