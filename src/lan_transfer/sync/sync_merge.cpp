#include "lan_transfer/sync/sync_merge.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "database/shared_connection.h"
#include "snippets/change_broadcast.h"
#include "snippets/executable_variables.h"
#include "snippets/group_service.h"
#include "snippets/snippet_hooks.h"
#include "snippets/snippet_list_caches.h"
#include "snippets/trigger_snapshot.h"
#include "utils/log.h"
#include "utils/rfc3339.h"

namespace tavrelo::lan_transfer {

namespace {

using database::Connection;
using database::Statement;
using Clocks = std::unordered_map<std::string, std::int64_t>;
using UuidSet = std::unordered_set<std::string>;

// A group a peer brings is shared from then on: its later changes come from the same peers.
constexpr std::string_view kGroupUpsert =
    "INSERT INTO groups (uuid, name, description, created_at, modified_at, logical_clock, is_deleted, "
    "sync_enabled)\n"
    "VALUES (?, ?, ?, ?, ?, ?, ?, 1)\n"
    "ON CONFLICT(uuid) DO UPDATE SET\n"
    "name=excluded.name,\n"
    "description=excluded.description,\n"
    "modified_at=excluded.modified_at,\n"
    "logical_clock=excluded.logical_clock,\n"
    "is_deleted=excluded.is_deleted";

constexpr std::string_view kSnippetUpsert =
    "INSERT INTO snippets (uuid, name, keyword, snippet, group_id, created_at, modified_at, logical_clock, "
    "is_deleted)\n"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)\n"
    "ON CONFLICT(uuid) DO UPDATE SET\n"
    "name=excluded.name,\n"
    "keyword=excluded.keyword,\n"
    "snippet=excluded.snippet,\n"
    "group_id=excluded.group_id,\n"
    "modified_at=excluded.modified_at,\n"
    "logical_clock=excluded.logical_clock,\n"
    "is_deleted=excluded.is_deleted";

// Runs `select_prefix` + "?,?,…)" per chunk of `uuids` and hands every readable row to `on_row`.
Status select_in_chunks(Connection& connection, std::string_view select_prefix,
                        const std::vector<std::string_view>& uuids,
                        const std::function<void(Statement&)>& on_row) {
  for (std::size_t start = 0; start < uuids.size(); start += kMergeChunkSize) {
    const std::size_t count = std::min(kMergeChunkSize, uuids.size() - start);
    std::string sql(select_prefix);
    for (std::size_t i = 0; i < count; ++i) sql += i == 0 ? "?" : ",?";
    sql += ")";
    TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(sql));
    for (std::size_t i = 0; i < count; ++i)
      TAVRELO_TRY(statement.bind_text(static_cast<int>(i + 1), uuids[start + i]));
    while (true) {
      TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
      if (!has_row) break;
      on_row(statement);
    }
  }
  return {};
}

Result<Clocks> local_clocks(Connection& connection, std::string_view table_select,
                            const std::vector<std::string_view>& uuids) {
  Clocks clocks;
  TAVRELO_TRY(select_in_chunks(connection, table_select, uuids, [&](Statement& row) {
    if (row.column_is_null(0) || row.column_is_null(1)) return;
    clocks[row.column_text(0)] = row.column_int64(1);
  }));
  return clocks;
}

// The uuids among `uuids` of local groups shared with the user's devices.
Result<UuidSet> shared_groups(Connection& connection, const std::vector<std::string_view>& uuids) {
  UuidSet shared;
  TAVRELO_TRY(select_in_chunks(connection, "SELECT uuid FROM groups WHERE sync_enabled = 1 AND uuid IN (",
                               uuids, [&](Statement& row) {
                                 if (!row.column_is_null(0)) shared.insert(row.column_text(0));
                               }));
  return shared;
}

// The local group of each of `uuids` that is a snippet here (an empty text for one without).
Result<std::unordered_map<std::string, std::string>> local_snippet_groups(
    Connection& connection, const std::vector<std::string_view>& uuids) {
  std::unordered_map<std::string, std::string> groups;
  TAVRELO_TRY(select_in_chunks(connection, "SELECT uuid, group_id FROM snippets WHERE uuid IN (", uuids,
                               [&](Statement& row) {
                                 if (row.column_is_null(0)) return;
                                 groups[row.column_text(0)] = row.column_is_null(1) ? "" : row.column_text(1);
                               }));
  return groups;
}

bool is_newer(const Clocks& clocks, const std::string& uuid, std::int64_t clock) {
  const auto found = clocks.find(uuid);
  return clock > (found == clocks.end() ? -1 : found->second);
}

Status upsert_groups(Connection& connection, const std::vector<const SyncGroup*>& groups,
                     const std::string& now) {
  if (groups.empty()) return {};
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(kGroupUpsert));
  for (const SyncGroup* group : groups) {
    statement.reset();
    TAVRELO_TRY(statement.bind_text(1, group->uuid));
    TAVRELO_TRY(statement.bind_text(2, group->name));
    TAVRELO_TRY(statement.bind_text(3, group->description));
    TAVRELO_TRY(statement.bind_text(4, now));
    TAVRELO_TRY(statement.bind_text(5, now));
    TAVRELO_TRY(statement.bind_int64(6, group->logical_clock));
    TAVRELO_TRY(statement.bind_int64(7, group->is_deleted ? 1 : 0));
    TAVRELO_TRY(statement.run());
  }
  return {};
}

Status upsert_snippets(Connection& connection, const std::vector<const SyncSnippet*>& snippets,
                       const std::string& now) {
  if (snippets.empty()) return {};
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(kSnippetUpsert));
  for (const SyncSnippet* snippet : snippets) {
    statement.reset();
    TAVRELO_TRY(statement.bind_text(1, snippet->uuid));
    TAVRELO_TRY(statement.bind_text(2, snippet->name));
    TAVRELO_TRY(statement.bind_text(3, snippet->keyword));
    TAVRELO_TRY(statement.bind_text(4, snippet->snippet));
    TAVRELO_TRY(statement.bind_optional_text(5, snippet->group_id));
    TAVRELO_TRY(statement.bind_text(6, now));
    TAVRELO_TRY(statement.bind_text(7, now));
    TAVRELO_TRY(statement.bind_int64(8, snippet->logical_clock));
    TAVRELO_TRY(statement.bind_int64(9, snippet->is_deleted ? 1 : 0));
    TAVRELO_TRY(statement.run());
  }
  return {};
}

// Everything between BEGIN and COMMIT. A peer writes only into the groups shared with it: a group
// it brings, or one this device syncs. Groups and snippets of any other group are left alone,
// whatever uuid or clock the peer gives them.
Result<MergeOutcome> merge_rows(Connection& connection, const SyncMessage& message, const std::string& now) {
  MergeOutcome outcome;

  std::vector<std::string_view> group_uuids;
  for (const SyncGroup& group : message.groups) group_uuids.push_back(group.uuid);
  TAVRELO_ASSIGN_OR_RETURN(
      const Clocks group_clocks,
      local_clocks(connection, "SELECT uuid, logical_clock FROM groups WHERE uuid IN (", group_uuids));
  TAVRELO_ASSIGN_OR_RETURN(const UuidSet shared_before, shared_groups(connection, group_uuids));
  std::vector<const SyncGroup*> groups_to_write;
  for (const SyncGroup& group : message.groups) {
    if (!is_newer(group_clocks, group.uuid, group.logical_clock)) continue;
    if (group_clocks.contains(group.uuid) && !shared_before.contains(group.uuid)) {
      ++outcome.records_outside_shared_groups;
      continue;
    }
    groups_to_write.push_back(&group);
  }
  TAVRELO_TRY(upsert_groups(connection, groups_to_write, now));
  outcome.groups_written = groups_to_write.size();

  std::vector<std::string_view> snippet_uuids;
  for (const SyncSnippet& snippet : message.snippets) snippet_uuids.push_back(snippet.uuid);
  TAVRELO_ASSIGN_OR_RETURN(
      const Clocks snippet_clocks,
      local_clocks(connection, "SELECT uuid, logical_clock FROM snippets WHERE uuid IN (", snippet_uuids));
  TAVRELO_ASSIGN_OR_RETURN(const auto local_groups, local_snippet_groups(connection, snippet_uuids));
  // After the group upserts: a group this message brought counts as existing and shared.
  std::vector<std::string_view> wanted_groups;
  UuidSet seen_groups;
  // The views point into the message and the map, which outlive the lists.
  const auto want = [&](const std::string& uuid) {
    if (!uuid.empty() && seen_groups.insert(uuid).second) wanted_groups.push_back(uuid);
  };
  for (const SyncSnippet& snippet : message.snippets)
    if (snippet.group_id) want(*snippet.group_id);
  for (const auto& [uuid, group] : local_groups) want(group);
  TAVRELO_ASSIGN_OR_RETURN(const UuidSet shared, shared_groups(connection, wanted_groups));
  UuidSet existing_groups;
  TAVRELO_TRY(select_in_chunks(connection, "SELECT uuid FROM groups WHERE uuid IN (", wanted_groups,
                               [&](Statement& row) {
                                 if (!row.column_is_null(0)) existing_groups.insert(row.column_text(0));
                               }));

  std::vector<const SyncSnippet*> snippets_to_write;
  for (const SyncSnippet& snippet : message.snippets) {
    if (!is_newer(snippet_clocks, snippet.uuid, snippet.logical_clock)) continue;
    if (snippet.group_id && !existing_groups.contains(*snippet.group_id)) continue;
    const auto here = local_groups.find(snippet.uuid);
    if (!snippet.group_id || !shared.contains(*snippet.group_id) ||
        (here != local_groups.end() && !shared.contains(here->second))) {
      ++outcome.records_outside_shared_groups;
      continue;
    }
    if (snippets::holds_executable_variable(snippet.snippet)) {
      ++outcome.snippets_refused;
      continue;
    }
    snippets_to_write.push_back(&snippet);
  }
  TAVRELO_TRY(upsert_snippets(connection, snippets_to_write, now));
  outcome.snippets_written = snippets_to_write.size();
  return outcome;
}

void announce_merged_rows(const MergeOutcome& outcome) {
  if (outcome.groups_written == 0 && outcome.snippets_written == 0) return;
  services::invalidate_trigger_snippet_cache();
  services::invalidate_snippet_list_cache();
  services::invalidate_group_list_cache();
  services::emit_snippets_changed();
  services::emit_all(services::kGroupsUpdatedEvent, Json(nullptr));
  services::emit_all(services::kCacheInvalidatedEvent, Json{{"surface", "groups"}});
}

}  // namespace

Result<MergeOutcome> merge_sync_message(const SyncMessage& message) {
  auto merged =
      database::shared_connection().with_connection([&](Connection& connection) -> Result<MergeOutcome> {
        const std::string now = now_rfc3339();
        TAVRELO_TRY(connection.execute("BEGIN DEFERRED"));
        auto outcome = merge_rows(connection, message, now);
        if (outcome.ok()) {
          Status committed = connection.execute("COMMIT");
          if (!committed.ok()) outcome = committed.error();
        }
        if (!outcome.ok()) (void)connection.execute("ROLLBACK");
        return outcome;
      });
  if (!merged.ok()) return merged;
  if (merged->snippets_refused > 0)
    log::warn(kSyncLogTarget, "[SYNC] Skipped " + std::to_string(merged->snippets_refused) +
                                  " incoming snippet(s) holding script or inspect variables");
  if (merged->records_outside_shared_groups > 0)
    log::warn(kSyncLogTarget, "[SYNC] Skipped " + std::to_string(merged->records_outside_shared_groups) +
                                  " incoming record(s) outside the groups shared with this device");
  announce_merged_rows(*merged);
  return merged;
}

}  // namespace tavrelo::lan_transfer
