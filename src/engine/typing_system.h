#pragma once

// Room src/engine: one expansion, match to text. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "injection/injector.h"
#include "injection/key_sender.h"
#include "engine/substitution.h"
#include "engine/typing_follow_ups.h"
#include "keyboard/hook_resilience.h"
#include "keyboard/keyboard_listener.h"
#include "platform/platform.h"
#include "trigger/snippet_preparer.h"
#include "trigger/trigger_queue.h"
#include "trigger/typing_monitor.h"
#include "utils/threads/guarded_value.h"
#include "utils/threads/runtime.h"
#include "variable/template/evaluator.h"

namespace tavrelo::engine {

// The main road of the product, assembled: the hook thread feeds the typed buffer, the trigger
// worker matches each snapshot, and every match runs as a task on the runtime that erases the
// keyword and injects the expansion through the injector.
class TypingSystem final : private trigger::TriggerEnvironment, private trigger::ExpansionStarter {
 public:
  explicit TypingSystem(std::shared_ptr<platform::Platform> platform);
  ~TypingSystem() override;
  TypingSystem(const TypingSystem&) = delete;
  TypingSystem& operator=(const TypingSystem&) = delete;

  // Starts the trigger worker and the hook thread.
  void start();
  // Stops the hook thread, then lets running expansions finish (at most `timeout`).
  void stop(std::chrono::milliseconds timeout);
  // True once nothing is queued, matched, expanding or held (waits at most `timeout`).
  bool wait_idle(std::chrono::milliseconds timeout);

  keyboard::KeyboardListener& listener() { return *listener_; }
  // What a menu or shortcut sends to the foreground application directly.
  clipboard::Injector& injector() { return *injector_; }
  // Runs a request built outside the typing path (a menu's chosen snippet) on the calling thread;
  // it counts as a running expansion until it returns.
  SubstitutionOutcome substitute(const trigger::SubstitutionRequest& request);
  // Ghost text, the companion hand-off and smart shorthand's memory check; none until installed.
  void set_follow_ups(TypingFollowUps follow_ups);

 private:
  // TriggerEnvironment
  trigger::PreparedSnippetsHandle trigger_snippets() override;
  std::optional<std::string> foreground_exe_name() override;
  std::optional<std::string> claim_typed_buffer(const keyboard::BufferSnapshot& snapshot) override;
  void release_typed_buffer() override;
  void set_listener_active(bool active) override;
  void play_insert_sound() override;
  void sleep_ms(std::uint64_t milliseconds) override;
  // ExpansionStarter
  void start_secret(trigger::SecretExpansion expansion) override;
  void start_substitution(trigger::SubstitutionRequest request) override;
  void start_ai_prompt(snippets::Snippet snippet, bool trailing_space, std::string typed_ahead) override;
  void abandon() override;

  SubstitutionServices substitution_services();
  // Never null.
  std::shared_ptr<const TypingFollowUps> follow_ups() const;
  trigger::TriggerServices trigger_services();
  void start_smart_shorthand(trigger::ShorthandSentence sentence, std::string app, std::string typed_ahead);
  void start_ghost_suggestion(std::string buffer, std::uint64_t generation);
  // Runs `task` on the runtime; the expansion counts as running until it returns.
  void spawn_expansion(std::function<void()> task);
  // The same for work that waits (a debounce, the model server): on the blocking workers, so
  // that it never delays the start of an expansion.
  void spawn_waiting_follow_up(std::function<void()> task);
  // `task`, counted as running from now until it returns.
  runtime::Runtime::Task counted(std::function<void()> task);

  std::shared_ptr<platform::Platform> platform_;
  std::shared_ptr<Clock> clock_;
  clipboard::KeySender keys_;
  std::unique_ptr<clipboard::Injector> injector_;
  variable::TemplateEvaluator evaluator_;
  trigger::SnippetPreparer snippets_;  // outlives the worker, which waits on it
  std::unique_ptr<trigger::TypingMonitor> monitor_;
  std::unique_ptr<trigger::TriggerQueue> queue_;
  std::unique_ptr<keyboard::KeyboardListener> listener_;
  std::unique_ptr<keyboard::HookResilience> resilience_;
  GuardedValue<std::shared_ptr<const TypingFollowUps>> follow_ups_;  // null until installed
  std::atomic<int> running_tasks_{0};
  std::mutex tasks_mutex_;
  std::condition_variable tasks_done_;
};

}  // namespace tavrelo::engine
