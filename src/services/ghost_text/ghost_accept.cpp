#include "services/ghost_text/ghost_accept.h"

#include "engine/manual_substitution.h"
#include "desktop/feedback_sounds/feedback_sounds.h"
#include "snippets/snippet_store.h"
#include "utils/threads/runtime.h"

namespace tavrelo::ghost_text {

std::optional<GhostSuggestion> accept_ghost_text(GhostTextState& state, const AcceptServices& services) {
  auto taken = state.take();
  if (!taken) return std::nullopt;
  if (services.play_insert_sound) services.play_insert_sound();
  if (services.fetch_snippet && services.start_insertion) {
    if (auto snippet = services.fetch_snippet(taken->uuid)) services.start_insertion(std::move(snippet).value());
  }
  return taken;
}

AcceptServices program_accept_services() {
  AcceptServices services;
  services.play_insert_sound = [] { services::play_insert_sound(); };
  services.fetch_snippet = services::fetch_snippet_by_uuid;
  services.start_insertion = [](snippets::Snippet snippet) {
    runtime::process_runtime().spawn([snippet = std::move(snippet)](const runtime::AbortHandle&) {
      trigger::SubstitutionRequest request;
      request.snippet = snippet;
      request.is_manual = true;  // the typed word stays: nothing is erased
      (void)engine::run_manual_substitution(request);
    });
  };
  return services;
}

}  // namespace tavrelo::ghost_text
