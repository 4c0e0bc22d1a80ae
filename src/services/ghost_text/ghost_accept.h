#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "services/ghost_text/ghost_state.h"
#include "snippet_engine/types/snippet.h"
#include "utils/result.h"

namespace tavrelo::ghost_text {

struct AcceptServices {
  std::function<void()> play_insert_sound;
  std::function<Result<snippets::Snippet>(std::string_view uuid)> fetch_snippet;
  // Expands the snippet where the caret is, erasing nothing; returns before it is inserted.
  std::function<void(snippets::Snippet snippet)> start_insertion;
};

// Takes the pending suggestion and inserts its snippet after the typed word. None when nothing
// was pending; a snippet deleted meanwhile still answers its pair and inserts nothing.
std::optional<GhostSuggestion> accept_ghost_text(GhostTextState& state, const AcceptServices& services);

// The program's sound, snippet store and substitution engine, the insertion as its own task.
AcceptServices program_accept_services();

}  // namespace tavrelo::ghost_text
