#include "commands/snippets/snippet_history_commands.h"

#include <cstdint>
#include <string>

#include "database/shared_connection.h"
#include "embeddings/expansion_history_search.h"
#include "utils/json_writer.h"

namespace tavrelo::commands {

namespace {

using database::Connection;

Result<Json> get_snippet_history(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(auto limit, call.args.optional<std::uint64_t>("limit"));
  TAVRELO_ASSIGN_OR_RETURN(auto search, call.args.optional<std::string>("search"));
  TAVRELO_ASSIGN_OR_RETURN(auto entries, embeddings::get_snippet_history(limit, search));
  return json::write_value(entries);
}

Result<Json> delete_snippet_history_entry(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::int64_t id, call.args.required<std::int64_t>("id"));
  TAVRELO_TRY(database::shared_connection().with_connection(
      [&](Connection& connection) { return database::delete_history_entry(connection, id); }));
  return Json(nullptr);
}

Result<Json> clear_snippet_history(const CommandCall&) {
  TAVRELO_TRY(database::shared_connection().with_connection(database::clear_history));
  return Json(nullptr);
}

}  // namespace

void register_snippet_history_commands(CommandRegistry& registry) {
  registry.add("get_snippet_history", get_snippet_history);
  registry.add("delete_snippet_history_entry", delete_snippet_history_entry);
  registry.add("clear_snippet_history", clear_snippet_history);
}

}  // namespace tavrelo::commands
