#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "host/desktop/global_shortcuts.h"
#include "snippet_engine/types/snippet.h"
#include "trigger/substitution_request.h"
#include "utils/threads/runtime.h"
#include "utils/threads/task_gate.h"

// A snippet that carries a hotkey: pressing it inserts the snippet into the application in front,
// as a menu would, whether or not the snippet is enabled for typing.
namespace tavrelo::setup {

// The modifiers of the hotkey are still down at the press; the insertion waits for the user to
// let go of them.
inline constexpr std::chrono::milliseconds kSnippetHotkeyDelay{100};

struct SnippetHotkeyTargets {
  std::function<void()> remember_previous_foreground;
  // Returns at once.
  std::function<void()> play_insert_sound;
  // The substitution engine of the typing system; its failures are not reported.
  std::function<void(const trigger::SubstitutionRequest& request)> run_substitution;
};

class SnippetHotkeys {
 public:
  // The insertions run on `runtime`, which must outlive this object.
  SnippetHotkeys(SnippetHotkeyTargets targets, runtime::Runtime& runtime);
  // Waits for an insertion under way; later presses and insertions do nothing.
  ~SnippetHotkeys();
  SnippetHotkeys(const SnippetHotkeys&) = delete;
  SnippetHotkeys& operator=(const SnippetHotkeys&) = delete;

  // Every snippet with a hotkey that parses, disabled ones too. A hotkey that does not parse is
  // passed over silently; one the service refuses gets a diagnostic.
  void register_snippet_hotkeys(host::GlobalShortcuts& shortcuts,
                                const std::vector<snippets::Snippet>& snippets);

  // On the delivering thread: remembers the application in front and starts the insertion sound;
  // the substitution follows `kSnippetHotkeyDelay` later on the runtime.
  void on_snippet_hotkey_pressed(const snippets::Snippet& snippet);

 private:
  SnippetHotkeyTargets targets_;
  runtime::Runtime& runtime_;
  TaskGate presses_;
  TaskGate insertions_;
};

}  // namespace tavrelo::setup
