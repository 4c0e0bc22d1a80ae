#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/groups/group_queries.h"
#include "snippet_engine/types/group.h"
#include "utils/result.h"

// The work behind the group commands. Every successful write clears the caches whose contents it
// changes and tells every window ("tavrelo:groups-updated", then "cache:invalidated" {"surface":
// "groups"}; the snippet events when snippets went away). A failed write sends nothing.
namespace tavrelo::services {

inline constexpr std::string_view kGroupsUpdatedEvent = "tavrelo:groups-updated";

// "tavrelo:groups-updated" (null) then "cache:invalidated" {"surface": "groups"}.
void emit_groups_changed();

// From the group list cache; a miss reads the store and fills the cache.
Result<std::vector<snippets::Group>> get_groups_cached();

Result<snippets::Group> add_group(std::string name, std::string description, bool sync_enabled);
// Stores `modified_at` as given; `created_at` is never written. An unknown uuid changes nothing.
Status update_group(const snippets::Group& group);
Status set_group_pinned(std::string_view uuid, bool pinned);
// All pairs in one transaction; an empty list touches no database and still tells the windows.
Status update_group_order(const std::vector<database::GroupOrder>& orders);
// Detaches the group's snippets, or deletes them (as `delete_group_snippets`), then the group.
Status delete_group(std::string_view uuid, bool delete_snippets);

// Deletes the group's snippets and everything kept about them elsewhere: analytics rows,
// attachment folders, cached embeddings, the trigger snapshot; registers the global shortcuts
// again. The number of snippets deleted. Sends no event.
Result<std::int64_t> delete_group_snippets(std::string_view group_uuid);
// `delete_group_snippets`, then the snippet page cache and the snippet events. The group stays.
Result<std::int64_t> delete_snippets_in_group(std::string_view group_uuid);

}  // namespace tavrelo::services
