#include "snippets/group_service.h"

#include "database/analytics/analytics_ids.h"
#include "database/shared_connection.h"
#include "database/snippets/snippet_analytics.h"
#include "snippets/attachment_service.h"
#include "snippets/change_broadcast.h"
#include "snippets/group_store.h"
#include "snippets/snippet_hooks.h"
#include "snippets/snippet_list_caches.h"
#include "snippets/trigger_snapshot.h"
#include "utils/json.h"
#include "utils/log.h"
#include "utils/threads/parallel_for.h"

namespace tavrelo::services {

namespace {

using database::Connection;
using snippets::Group;

constexpr std::string_view kGroupServiceLogTarget = "tavrelo_lib::commands::group_cmds";

// The tail of every group write that changed stored groups.
void after_group_write() {
  invalidate_trigger_snippet_cache();
  invalidate_group_list_cache();
  emit_groups_changed();
}

struct DeletedSnippets {
  std::vector<std::string> uuids;
  std::int64_t count = 0;
};

// Under the caller's lock: the uuids, the rows, then each snippet's analytics rows. The rows are
// gone once the delete succeeded, so a failed analytics clean-up is logged, not returned.
Result<DeletedSnippets> delete_snippet_rows_of_group(Connection& connection, std::string_view group_uuid) {
  DeletedSnippets deleted;
  auto uuids = database::select_group_snippet_uuids(connection, group_uuid);
  if (uuids.ok()) deleted.uuids = std::move(uuids).value();
  TAVRELO_ASSIGN_OR_RETURN(deleted.count, database::delete_group_snippet_rows(connection, group_uuid));
  for (const auto& uuid : deleted.uuids) {
    auto removed =
        database::delete_analytics_by_source(connection, database::opaque_source_id("snippet", uuid));
    if (!removed.ok())
      log::warn(kGroupServiceLogTarget,
                "Removing analytics of a deleted snippet failed e=" + removed.error_text());
  }
  return deleted;
}

}  // namespace

void emit_groups_changed() {
  emit_all(kGroupsUpdatedEvent, Json(nullptr));
  emit_all(kCacheInvalidatedEvent, Json{{"surface", "groups"}});
}

Result<std::vector<Group>> get_groups_cached() {
  auto& cache = group_list_cache();
  if (auto cached = cache.lookup(std::string(kGroupListCacheKey))) return std::move(*cached);
  const auto read_generation = cache.generation();
  auto groups = list_groups();
  if (!groups.ok()) {
    log::error(kGroupServiceLogTarget, "Cache read/write error, fallback to DB: " + groups.error_text());
    return groups.error();
  }
  cache.store(std::string(kGroupListCacheKey), *groups, read_generation);
  return groups;
}

Result<Group> add_group(std::string name, std::string description, bool sync_enabled) {
  Group group = new_group_with_name(std::move(name), std::move(description));
  group.sync_enabled = sync_enabled;
  TAVRELO_TRY(insert_group(group));
  invalidate_group_list_cache();
  emit_groups_changed();
  return group;
}

Status update_group(const Group& group) {
  TAVRELO_TRY(database::shared_connection().with_connection(
      [&](Connection& connection) { return database::update_group_row(connection, group); }));
  after_group_write();
  return {};
}

Status set_group_pinned(std::string_view uuid, bool pinned) {
  TAVRELO_TRY(database::shared_connection().with_connection(
      [&](Connection& connection) { return database::set_group_pinned(connection, uuid, pinned); }));
  after_group_write();
  return {};
}

Status update_group_order(const std::vector<database::GroupOrder>& orders) {
  if (!orders.empty()) {
    TAVRELO_TRY(database::shared_connection().with_connection([&](Connection& connection) {
      return database::in_transaction(connection,
                                      [&] { return database::set_group_sort_orders(connection, orders); });
    }));
    invalidate_trigger_snippet_cache();
  }
  invalidate_group_list_cache();
  emit_groups_changed();
  return {};
}

Status delete_group(std::string_view uuid, bool delete_snippets) {
  if (delete_snippets) TAVRELO_TRY(delete_group_snippets(uuid));
  TAVRELO_TRY(database::shared_connection().with_connection([&](Connection& connection) -> Status {
    if (!delete_snippets) TAVRELO_TRY(database::detach_group_snippets(connection, uuid));
    return database::delete_group_row(connection, uuid);
  }));
  after_group_write();
  if (delete_snippets) {
    invalidate_snippet_list_cache();
    emit_snippets_changed();
  }
  return {};
}

Result<std::int64_t> delete_group_snippets(std::string_view group_uuid) {
  TAVRELO_ASSIGN_OR_RETURN(DeletedSnippets deleted,
                           database::shared_connection().with_connection([&](Connection& connection) {
                             return delete_snippet_rows_of_group(connection, group_uuid);
                           }));
  parallel_for(deleted.uuids.size(), [&](std::size_t i) { remove_snippet_folder(deleted.uuids[i]); });
  for (const auto& uuid : deleted.uuids) forget_snippet_embedding(uuid);
  invalidate_trigger_snippet_cache();
  // A deleted snippet may have owned a hotkey.
  reregister_global_shortcuts();
  return deleted.count;
}

Result<std::int64_t> delete_snippets_in_group(std::string_view group_uuid) {
  TAVRELO_ASSIGN_OR_RETURN(std::int64_t count, delete_group_snippets(group_uuid));
  invalidate_snippet_list_cache();
  emit_snippets_changed();
  return count;
}

}  // namespace tavrelo::services
