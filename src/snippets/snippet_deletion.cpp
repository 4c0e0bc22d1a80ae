#include "snippets/snippet_deletion.h"

#include "database/analytics/analytics_ids.h"
#include "database/shared_connection.h"
#include "database/snippets/snippet_analytics.h"
#include "database/snippets/snippet_queries.h"
#include "snippets/attachment_paths.h"
#include "snippets/attachment_service.h"
#include "snippets/change_broadcast.h"
#include "snippets/snippet_hooks.h"

namespace tavrelo::services {

Status delete_snippet_by_uuid(std::string_view uuid) {
  if (!has_uuid_characters(uuid)) return Error(std::string(kInvalidUuid));
  Status analytics_removed;
  TAVRELO_TRY(database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
    TAVRELO_TRY(database::delete_snippet_row(connection, uuid));
    analytics_removed = database::delete_analytics_by_source(connection, database::opaque_source_id("snippet", uuid));
    return {};
  }));
  // Only once the row is gone: a failed delete never leaves a snippet whose files are missing.
  remove_snippet_folder(uuid);
  forget_snippet_embedding(uuid);
  broadcast_snippet_flags_or_removal();
  reregister_global_shortcuts();
  return analytics_removed;
}

}  // namespace tavrelo::services
