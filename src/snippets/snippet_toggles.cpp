#include "snippets/snippet_toggles.h"

#include "database/shared_connection.h"
#include "database/snippets/snippet_queries.h"
#include "snippets/change_broadcast.h"
#include "utils/rfc3339.h"

namespace tavrelo::services {

namespace {

Status set_flag(database::SnippetFlag flag, std::string_view uuid, bool value) {
  const std::string now = now_rfc3339();
  TAVRELO_TRY(database::shared_connection().with_connection([&](database::Connection& connection) {
    return database::set_snippet_flag(connection, flag, value, now, uuid);
  }));
  broadcast_snippet_flags_or_removal();
  return {};
}

}  // namespace

Status set_snippet_favorite(std::string_view uuid, bool is_favorite) {
  return set_flag(database::SnippetFlag::Favorite, uuid, is_favorite);
}

Status set_snippet_enabled(std::string_view uuid, bool enabled) {
  return set_flag(database::SnippetFlag::Enabled, uuid, enabled);
}

}  // namespace tavrelo::services
