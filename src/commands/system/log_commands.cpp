#include "commands/system/log_commands.h"

#include <cstdint>
#include <optional>
#include <string>

#include "logging/client_line.h"
#include "logging/log_control.h"
#include "logging/log_reader.h"
#include "desktop/files/desktop_files.h"

namespace tavrelo::commands {

namespace {

Result<Json> get_system_logs(const CommandCall& call) {
  log::LogQuery query;
  TAVRELO_ASSIGN_OR_RETURN(query.file_name, call.args.optional<std::string>("fileName"));
  TAVRELO_ASSIGN_OR_RETURN(query.filter_level, call.args.optional<std::string>("filterLevel"));
  TAVRELO_ASSIGN_OR_RETURN(query.scope, call.args.optional<std::string>("scope"));
  TAVRELO_ASSIGN_OR_RETURN(query.limit, call.args.optional<std::uint64_t>("limit"));
  TAVRELO_ASSIGN_OR_RETURN(query.search, call.args.optional<std::string>("search"));
  return log::to_json(log::read_system_logs(query));
}

Result<Json> set_log_level(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string level, call.args.required<std::string>("level"));
  TAVRELO_TRY(log::set_log_level(level));
  return Json(nullptr);
}

Result<Json> clear_system_logs(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(std::size_t deleted, log::clear_system_logs());
  return Json(deleted);
}

Result<Json> client_log(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string level, call.args.required<std::string>("level"));
  TAVRELO_ASSIGN_OR_RETURN(std::string scope, call.args.required<std::string>("scope"));
  TAVRELO_ASSIGN_OR_RETURN(std::string message, call.args.required<std::string>("message"));
  log::write_client_log(level, scope, message);
  return Json(nullptr);
}

// Only the logs folder itself is ever handed to the opener.
Result<Json> open_log_folder(const CommandCall&) {
  const log::LogManager* logger = log::LOGGER->get();
  const std::string folder = logger ? logger->log_dir().string() : std::string();
  auto failure = [&folder](std::string_view why) {
    return Error("Failed to open log directory " + folder + ": " + std::string(why));
  };
  if (logger == nullptr) return failure(log::kLogManagerNotInitialized);
  auto desktop = files::desktop_files();
  if (!desktop) return failure(desktop.error_text());
  if (Status opened = desktop->opener->open_path(logger->log_dir()); !opened)
    return failure(opened.error_text());
  return Json(nullptr);
}

}  // namespace

void register_log_commands(CommandRegistry& registry) {
  registry.add("get_system_logs", get_system_logs);
  registry.add("set_log_level", set_log_level);
  registry.add("clear_system_logs", clear_system_logs);
  registry.add("client_log", client_log);
  registry.add("open_log_folder", open_log_folder);
}

}  // namespace tavrelo::commands
