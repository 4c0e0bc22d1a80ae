#include "commands/snippets/input_commands.h"

#include <map>
#include <string>
#include <vector>

#include "utils/json_record.h"
#include "variable/input/input_session.h"
#include "variable/input/session_json.h"

namespace tavrelo::commands {

namespace {

struct ResolvedInputValues {
  std::string session_id;
  std::vector<std::string> values;
};

}  // namespace
}  // namespace tavrelo::commands

template <>
struct tavrelo::json::RecordTraits<tavrelo::commands::ResolvedInputValues> {
  static constexpr std::string_view name = "ResolvedInputValues";
  static auto fields() {
    using tavrelo::commands::ResolvedInputValues;
    return std::make_tuple(json::field("session_id", &ResolvedInputValues::session_id),
                           json::field("values", &ResolvedInputValues::values));
  }
};

namespace tavrelo::commands {

namespace {

Result<Json> null_or_error(const Status& status) {
  if (!status) return status.error();
  return Json(nullptr);
}

Result<Json> get_pending_input_session(const CommandCall&) {
  auto session = variable::input_sessions().pending_session();
  return session ? variable::pending_session_json(*session) : Json(nullptr);
}

Result<Json> resolve_input_variable_session(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(ResolvedInputValues payload, call.args.required<ResolvedInputValues>("payload"));
  return null_or_error(
      variable::input_sessions().answer_session(payload.session_id, std::move(payload.values)));
}

Result<Json> submit_input_form(const CommandCall& call) {
  using Fields = std::map<std::string, std::string>;
  TAVRELO_ASSIGN_OR_RETURN(Fields fields, call.args.required<Fields>("fields"));
  return null_or_error(variable::input_sessions().submit_form(fields));
}

Result<Json> cancel_input_variable_session(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string session_id, call.args.required<std::string>("sessionId"));
  variable::input_sessions().cancel_session(session_id);
  return Json(nullptr);
}

}  // namespace

void register_input_commands(CommandRegistry& registry) {
  registry.add("get_pending_input_session", get_pending_input_session);
  registry.add("resolve_input_variable_session", resolve_input_variable_session);
  registry.add("submit_input_form", submit_input_form);
  registry.add("cancel_input_variable_session", cancel_input_variable_session);
}

}  // namespace tavrelo::commands
