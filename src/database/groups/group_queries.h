#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/connection.h"
#include "snippet_engine/types/group.h"
#include "utils/result.h"

// Statements of the groups table (and the snippets a group holds) on a connection whose lock the
// caller holds. Booleans are stored as 0 and 1.
namespace tavrelo::database {

// Rows per multi-row statement: 50 rows of 9 values stay far below SQLite's parameter limit.
inline constexpr std::size_t kGroupRowsPerStatement = 50;

// (uuid, sort order) as the pages send a new order.
using GroupOrder = std::pair<std::string, std::int64_t>;

// A row of `select_groups`: texts and `enabled` are required; a NULL or unreadable pin, order or
// sync flag reads as 0.
Result<snippets::Group> group_from_row(const Statement& row);

// Pinned first, then by sort order, then by name (byte order).
Result<std::vector<snippets::Group>> select_groups(Connection& connection);
Status insert_group_row(Connection& connection, const snippets::Group& group);
// Inserts the groups whose uuid is new, 50 rows per statement; the number inserted. The first
// failing statement fails the whole call (the caller's transaction is then rolled back).
Result<std::int64_t> insert_new_group_rows(Connection& connection, std::span<const snippets::Group> groups);

// Name, description, enabled, modified_at, pin, order and sync flag of the group with that uuid.
Status update_group_row(Connection& connection, const snippets::Group& group);
Status set_group_pinned(Connection& connection, std::string_view uuid, bool pinned);
// Sets the sort order of each listed group, 50 pairs per statement; unknown uuids are ignored.
Status set_group_sort_orders(Connection& connection, std::span<const GroupOrder> orders);

// Leaves the group's snippets without a group (nothing else of them changes).
Status detach_group_snippets(Connection& connection, std::string_view group_uuid);
Status delete_group_row(Connection& connection, std::string_view group_uuid);
Result<std::vector<std::string>> select_group_snippet_uuids(Connection& connection,
                                                            std::string_view group_uuid);
// The number of snippets deleted.
Result<std::int64_t> delete_group_snippet_rows(Connection& connection, std::string_view group_uuid);

}  // namespace tavrelo::database
