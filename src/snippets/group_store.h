#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "snippet_engine/types/group.h"
#include "utils/result.h"

// The groups table over the shared connection; every function fails with "Database not
// initialized" before storage is up. Inserting and restoring clear the trigger snapshot once
// the connection is released; the group list cache is the callers' to clear.
namespace tavrelo::services {

Result<std::vector<snippets::Group>> list_groups();
// The database's text on failure (a duplicate uuid, for example); nothing is cleared then.
Status insert_group(const snippets::Group& group);
// Inserts the groups whose uuid is new, in one transaction; the number inserted. Existing groups
// keep their stored values. A failing statement rolls the whole restore back and is returned.
Result<std::int64_t> restore_groups(const std::vector<snippets::Group>& groups);

// A fresh group: random uuid, both times now, enabled, not pinned, order 0, sync off.
snippets::Group new_group_with_name(std::string name, std::string description);

}  // namespace tavrelo::services
