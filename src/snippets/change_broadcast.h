#pragma once

#include <string_view>

namespace tavrelo::services {

inline constexpr std::string_view kSnippetsUpdatedEvent = "tavrelo:snippets-updated";
inline constexpr std::string_view kCacheInvalidatedEvent = "cache:invalidated";

// "tavrelo:snippets-updated" (null) then "cache:invalidated" {"surface": "snippets"}.
void emit_snippets_changed();

// After a created, updated or duplicated snippet: the page cache, both events, one embedding wake.
void broadcast_snippet_saved();

// After a toggle or a deletion: the trigger snapshot, the page cache, both events.
void broadcast_snippet_flags_or_removal();

// After another process changed the library: every cache over it, the pages' events for snippets and
// groups, the snippet hotkeys, one embedding wake.
void broadcast_library_changed_elsewhere();

}  // namespace tavrelo::services
