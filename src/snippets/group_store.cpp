#include "snippets/group_store.h"

#include "database/groups/group_queries.h"
#include "database/shared_connection.h"
#include "snippets/trigger_snapshot.h"
#include "utils/random.h"
#include "utils/rfc3339.h"

namespace tavrelo::services {

using database::Connection;
using snippets::Group;

Result<std::vector<Group>> list_groups() {
  return database::shared_connection().with_connection(database::select_groups);
}

Status insert_group(const Group& group) {
  TAVRELO_TRY(database::shared_connection().with_connection(
      [&](Connection& connection) { return database::insert_group_row(connection, group); }));
  invalidate_trigger_snippet_cache();
  return {};
}

Result<std::int64_t> restore_groups(const std::vector<Group>& groups) {
  if (groups.empty()) return std::int64_t{0};
  std::int64_t inserted = 0;
  TAVRELO_TRY(database::shared_connection().with_connection([&](Connection& connection) -> Status {
    return database::in_transaction(connection, [&]() -> Status {
      TAVRELO_ASSIGN_OR_RETURN(inserted, database::insert_new_group_rows(connection, groups));
      return {};
    });
  }));
  invalidate_trigger_snippet_cache();
  return inserted;
}

Group new_group_with_name(std::string name, std::string description) {
  Group group;
  group.uuid = new_uuid_v4();
  group.name = std::move(name);
  group.description = std::move(description);
  group.created_at = now_rfc3339();
  group.modified_at = group.created_at;
  return group;
}

}  // namespace tavrelo::services
