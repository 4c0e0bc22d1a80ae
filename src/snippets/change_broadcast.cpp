#include "snippets/change_broadcast.h"

#include "database/embed_worker_signal.h"
#include "snippets/group_service.h"
#include "snippets/snippet_hooks.h"
#include "snippets/snippet_list_caches.h"
#include "snippets/trigger_snapshot.h"
#include "utils/json.h"

namespace tavrelo::services {

void emit_snippets_changed() {
  emit_all(kSnippetsUpdatedEvent, Json(nullptr));
  emit_all(kCacheInvalidatedEvent, Json{{"surface", "snippets"}});
}

void broadcast_snippet_saved() {
  invalidate_snippet_list_cache();
  emit_snippets_changed();
  database::wake_embed_worker();
}

void broadcast_snippet_flags_or_removal() {
  invalidate_trigger_snippet_cache();
  invalidate_snippet_list_cache();
  emit_snippets_changed();
}

void broadcast_library_changed_elsewhere() {
  invalidate_trigger_snippet_cache();
  invalidate_snippet_list_cache();
  invalidate_group_list_cache();
  emit_snippets_changed();
  emit_groups_changed();
  reregister_global_shortcuts();
  database::wake_embed_worker();
}

}  // namespace tavrelo::services
