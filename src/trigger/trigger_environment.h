#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "keyboard/typed_buffer.h"
#include "mfa/codes/code_use.h"
#include "snippet_engine/types/snippet.h"
#include "trigger/prepared_snippets.h"
#include "trigger/substitution_request.h"
#include "utils/result.h"

namespace tavrelo::trigger {

// What the typing monitor reads and changes of the desktop and the typing state.
class TriggerEnvironment {
 public:
  virtual ~TriggerEnvironment() = default;

  // The snippets to match, prepared off the matching thread; never blocks on the database once
  // a first set exists.
  virtual PreparedSnippetsHandle trigger_snippets() = 0;
  virtual std::optional<std::string> foreground_exe_name() = 0;
  // Empties the typed buffer at a match and holds the user's keys until the expansion ends; the
  // characters typed after the snapshot are returned. None when the buffer changed otherwise
  // since the snapshot: the match is stale and nothing is held.
  virtual std::optional<std::string> claim_typed_buffer(const keyboard::BufferSnapshot& snapshot) = 0;
  // Ends the hold of a match that started no expansion.
  virtual void release_typed_buffer() = 0;
  virtual void set_listener_active(bool active) = 0;
  virtual void play_insert_sound() = 0;
  virtual void sleep_ms(std::uint64_t milliseconds) = 0;
};

// A built-in secret to type in place of its trigger.
struct SecretExpansion {
  enum class Kind { password, one_time_code };
  Kind kind = Kind::password;
  std::string secret;
  std::size_t erase_count = 0;
  std::string typed_ahead;
};

// Starts the expansion tasks. Each task owns an expansion slot and gives it back (with the
// listener re-armed) exactly once when it ends.
class ExpansionStarter {
 public:
  virtual ~ExpansionStarter() = default;

  virtual void start_secret(SecretExpansion expansion) = 0;
  virtual void start_substitution(SubstitutionRequest request) = 0;
  // A snippet of an AI prompt group, while the companion is enabled.
  virtual void start_ai_prompt(snippets::Snippet snippet, bool trailing_space, std::string typed_ahead) = 0;
  // A slot was taken but nothing could start: re-arm and give the slot back now.
  virtual void abandon() = 0;
};

// A sentence the smart-shorthand rewrite takes from the end of the buffer.
struct ShorthandSentence {
  std::string sentence;
  std::size_t erase_count = 0;
  bool leading_space = false;
};

// The services of other subsystems the monitor asks; an empty one answers "no match".
struct TriggerServices {
  // The vault's one-time code for the first of the aliases that has one; a rate-limit admission
  // is spent only when one of them names an account.
  std::function<Result<mfa::AliasCode>(std::span<const std::string> aliases)>
      generate_mfa_code_for_first_alias;
  std::function<std::optional<ShorthandSentence>(std::string_view buffer, std::string_view before)>
      extract_trigger_sentence;
  std::function<void(ShorthandSentence, std::string app, std::string typed_ahead)> start_smart_shorthand;
  std::function<Result<snippets::Snippet>(std::string_view uuid)> fetch_snippet;
  // Set once the window framework runs: a ghost suggestion for the typed text, debounced.
  std::function<void(std::string buffer, std::uint64_t generation)> start_ghost_suggestion;
  std::function<bool()> ghost_text_active;
  std::function<void()> start_ghost_dismiss;
};

}  // namespace tavrelo::trigger
