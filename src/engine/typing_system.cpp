#include "engine/typing_system.h"

#include <thread>

#include "activity/input_counters.h"
#include "clipboard/capture/clipboard_monitor.h"
#include "clipboard/capture/silent_write.h"
#include "database/preference_store.h"
#include "database/runtime_settings.h"
#include "desktop/feedback_sounds/feedback_sounds.h"
#include "desktop/foreground/foreground_queries.h"
#include "desktop/foreground/terminal_apps.h"
#include "engine/ai_completion.h"
#include "engine/ai_trigger.h"
#include "engine/content_file.h"
#include "engine/fragment_injection.h"
#include "engine/smart_shorthand.h"
#include "engine/typed_text_store.h"
#include "engine/usage_recording.h"
#include "injection/platform_injector.h"
#include "keyboard/expansion_slots.h"
#include "keyboard/keyboard_state.h"
#include "mfa/actions/password_copy.h"
#include "mfa/codes/code_use.h"
#include "mfa/generator/password_generator.h"
#include "mfa/lock/vault_lock.h"
#include "ollama/client.h"
#include "ollama/generate.h"
#include "ollama/models.h"
#include "ollama/preferences.h"
#include "snippets/attachment_paths.h"
#include "snippets/group_store.h"
#include "snippets/snippet_store.h"
#include "speech/correction/post_hoc_tracker.h"
#include "trigger/ai_prompt_request.h"
#include "trigger/trigger_sentence.h"
#include "utils/log.h"
#include "utils/threads/runtime.h"
#include "utils/utf8.h"

namespace tavrelo::engine {

namespace {

using namespace std::chrono_literals;
constexpr auto kTriggerAwait = 1000ms;

// The preferences read on the typing road come from memory; any other from the database.
std::optional<std::string> read_preference_or_none(std::string_view key) {
  if (database::RuntimeSettings::is_mirrored_preference(key))
    return database::runtime_settings().mirrored_preference(key);
  return database::preference_or_none(key);
}

Result<std::unordered_map<std::string, std::string>> group_names() {
  TAVRELO_ASSIGN_OR_RETURN(auto groups, services::list_groups());
  std::unordered_map<std::string, std::string> names;
  for (auto& group : groups) names.emplace(std::move(group.uuid), std::move(group.name));
  return names;
}

trigger::MonitorSettings current_monitor_settings() {
  const auto& settings = database::runtime_settings();
  return {settings.typing_monitor_settle_delay_ms.load(), settings.typing_monitor_retry_delay_ms.load(),
          settings.smart_shorthand_enabled.load(), settings.smart_shorthand_trigger(),
          settings.mirrored_preference("companion_enabled") == "true"};
}

}  // namespace

TypingSystem::TypingSystem(std::shared_ptr<platform::Platform> platform)
    : platform_(std::move(platform)),
      clock_(process_clock_handle()),
      keys_(platform_->injection(), platform_->keyboard(), clock_),
      injector_(clipboard::make_platform_injector(*platform_, {clock_})),
      snippets_({services::refresh_snippet_cache,
                 [] { return services::trigger_snapshot_cache().generation(); }, group_names}) {
  trigger::TriggerEnvironment& environment = *this;
  trigger::ExpansionStarter& starter = *this;
  monitor_ = std::make_unique<trigger::TypingMonitor>(environment, starter, trigger_services(),
                                                      keyboard::substitutions_in_flight(), current_monitor_settings);
  queue_ = std::make_unique<trigger::TriggerQueue>(
      [this](const keyboard::BufferSnapshot& snapshot) { monitor_->process_typed_text(snapshot); });

  keyboard::KeyObservers observers;
  observers.record_keystroke = activity::record_keystroke;
  observers.record_pointer_event = activity::record_pointer_event;
  observers.store_typed_text = typed_text_keeper();
  observers.track_post_hoc_keystroke = speech::track_post_hoc_keystroke;
  listener_ = std::make_unique<keyboard::KeyboardListener>(
      platform_, keyboard::keyboard_state(),
      keyboard::TriggerHandOff{
          [this](const keyboard::BufferSnapshot& snapshot) { return queue_->post_trigger(snapshot); },
          [this] { queue_->wake_worker(); }},
      [this] { queue_->wait_idle(kTriggerAwait); }, std::move(observers),
      database::runtime_settings().allow_secure_input);
  resilience_ = std::make_unique<keyboard::HookResilience>(platform_, *listener_, clock_);
  resilience_->set_clipboard_reregistration(
      [this] { return clipboard::request_clipboard_reregister(platform_->messaging()); });
  // A session that comes back (logon, unlock, resume) finds the vault locked.
  resilience_->set_resume_observer(mfa::lock_vault);
}

TypingSystem::~TypingSystem() {
  stop(2000ms);
  // Running expansions refer to this object: they end before it goes.
  std::unique_lock lock(tasks_mutex_);
  tasks_done_.wait(lock, [this] { return running_tasks_.load() == 0; });
}

void TypingSystem::start() {
  // Made now, so that the first keys find the snippets ready.
  snippets_.start();
  queue_->ensure_trigger_worker();
  listener_->start();
  resilience_->start();
}

void TypingSystem::stop(std::chrono::milliseconds timeout) {
  resilience_->stop();
  listener_->stop();
  wait_idle(timeout);
  queue_->close_channel();
}

bool TypingSystem::wait_idle(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Polled: the conditions belong to several threads (worker, tasks, hook thread).
  while (std::chrono::steady_clock::now() < deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (queue_->wait_idle(left) && running_tasks_.load() == 0 &&
        !listener_->state()->typed_buffer->holding() && queue_->wait_idle(0ms))
      return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

trigger::PreparedSnippetsHandle TypingSystem::trigger_snippets() {
  return snippets_.current();
}

std::optional<std::string> TypingSystem::foreground_exe_name() {
  return services::window_process_name(platform_->windows(), platform_->windows().foreground_window());
}

std::optional<std::string> TypingSystem::claim_typed_buffer(const keyboard::BufferSnapshot& snapshot) {
  std::optional<std::string> typed_ahead;
  // The keys typed from the claim on are held until the expansion and its replay are through.
  platform_->hooks().hold_keys([&] {
    typed_ahead = listener_->state()->typed_buffer->claim(snapshot);
    return typed_ahead.has_value();
  });
  return typed_ahead;
}

void TypingSystem::release_typed_buffer() {
  // Off the worker's thread: the replay waits for the worker to match each replayed key.
  spawn_expansion([this] { listener_->release_hold(); });
}

void TypingSystem::set_listener_active(bool active) {
  listener_->state()->listener_active->store(active);
}

void TypingSystem::play_insert_sound() {
  services::play_insert_sound();
}

void TypingSystem::sleep_ms(std::uint64_t milliseconds) {
  clock_->sleep_for(std::chrono::milliseconds(milliseconds));
}

runtime::Runtime::Task TypingSystem::counted(std::function<void()> task) {
  running_tasks_.fetch_add(1);
  return [this, task = std::move(task)](const runtime::AbortHandle&) {
    task();
    std::lock_guard lock(tasks_mutex_);
    running_tasks_.fetch_sub(1);
    tasks_done_.notify_all();
  };
}

void TypingSystem::spawn_expansion(std::function<void()> task) {
  runtime::process_runtime().spawn(counted(std::move(task)));
}

void TypingSystem::spawn_waiting_follow_up(std::function<void()> task) {
  runtime::process_runtime().spawn_blocking(counted(std::move(task)));
}

void TypingSystem::start_secret(trigger::SecretExpansion expansion) {
  spawn_expansion([this, expansion = std::move(expansion)] {
    injector_->erase_typed_chars(expansion.erase_count);
    injector_->inject_text(expansion.secret);
    // A typed password also stays on the clipboard for a while, only from an unlocked vault.
    if (expansion.kind == trigger::SecretExpansion::Kind::password)
      (void)mfa::copy_vault_password(expansion.secret);
    listener_->ensure_keyboard_listener(expansion.typed_ahead);
  });
}

SubstitutionServices TypingSystem::substitution_services() {
  SubstitutionServices services{*injector_, keys_, platform_->clipboard(), *clock_};
  services.evaluate = [this](std::string_view text, const variable::CaptureContext& capture) {
    return evaluator_.evaluate_variables(text, capture);
  };
  services.resolve_input_variables = [this](std::string_view text) {
    return evaluator_.services().resolve_input_variables(text);
  };
  services.inject_fragments = [this](std::string_view text, std::optional<std::int32_t> caret) {
    const auto ai = make_model_server_completions_on_demand();
    return inject_fragments(text, caret,
                            FragmentTargets{*injector_, keys_, *ai, keyboard::ai_injection_cancel(),
                                            [this] { return platform_->windows().foreground_window(); }});
  };
  services.resolve_content_file = [this](const snippets::Snippet& snippet, std::string_view default_name) {
    return resolve_content_file(snippet, default_name, platform_->known_folders());
  };
  services.record_usage = record_snippet_usage;
  // One write and no retries: the held keys wait for it.
  services.leave_text_on_clipboard = [this](std::string_view text, std::uint32_t since) {
    clipboard::leave_text_on_clipboard(platform_->clipboard(), text, since);
  };
  services.take_delivered_chars = [this] { return listener_->state()->typed_buffer->take_delivered_chars(); };
  services.read_preference = read_preference_or_none;
  services.foreground_is_terminal = [this] {
    return tavrelo::services::is_foreground_terminal(platform_->windows());
  };
  services.attachments_dir = services::attachments_dir;
  return services;
}

void TypingSystem::start_substitution(trigger::SubstitutionRequest request) {
  spawn_expansion([this, request = std::move(request)] {
    SubstitutionServices services = substitution_services();
    const SubstitutionOutcome outcome = run_substitution(request, services);
    listener_->ensure_keyboard_listener(outcome.erased ? std::string_view(request.typed_ahead)
                                                       : std::string_view());
  });
}

SubstitutionOutcome TypingSystem::substitute(const trigger::SubstitutionRequest& request) {
  running_tasks_.fetch_add(1);
  struct Finished {
    TypingSystem& typing;
    ~Finished() {
      std::lock_guard lock(typing.tasks_mutex_);
      typing.running_tasks_.fetch_sub(1);
      typing.tasks_done_.notify_all();
    }
  } finished{*this};
  SubstitutionServices services = substitution_services();
  return run_substitution(request, services);
}

trigger::TriggerServices TypingSystem::trigger_services() {
  trigger::TriggerServices services;
  services.generate_mfa_code_for_first_alias = mfa::generate_mfa_code_for_first_alias;
  services.fetch_snippet = [](std::string_view uuid) { return services::fetch_snippet_by_uuid(uuid); };
  services.extract_trigger_sentence = trigger::extract_trigger_sentence;
  services.start_smart_shorthand = [this](trigger::ShorthandSentence sentence, std::string app,
                                          std::string typed_ahead) {
    start_smart_shorthand(std::move(sentence), std::move(app), std::move(typed_ahead));
  };
  services.start_ghost_suggestion = [this](std::string buffer, std::uint64_t generation) {
    start_ghost_suggestion(std::move(buffer), generation);
  };
  services.ghost_text_active = [this] {
    const auto follow = follow_ups();
    return follow->ghost_text_active && follow->ghost_text_active();
  };
  services.start_ghost_dismiss = [this] {
    spawn_expansion([follow = follow_ups()] {
      if (follow->ghost_dismiss) follow->ghost_dismiss();
    });
  };
  return services;
}

void TypingSystem::set_follow_ups(TypingFollowUps follow_ups) {
  follow_ups_.set(std::make_shared<const TypingFollowUps>(std::move(follow_ups)));
}

std::shared_ptr<const TypingFollowUps> TypingSystem::follow_ups() const {
  static const auto none = std::make_shared<const TypingFollowUps>();
  auto installed = follow_ups_.get();
  return installed ? installed : none;
}

void TypingSystem::start_ghost_suggestion(std::string buffer, std::uint64_t generation) {
  auto follow = follow_ups();
  if (!follow->ghost_suggestion) return;
  spawn_waiting_follow_up([this, follow, buffer = std::move(buffer), generation] {
    follow->ghost_suggestion(buffer, generation, [this] { return monitor_->ghost_generation(); });
  });
}

void TypingSystem::start_smart_shorthand(trigger::ShorthandSentence sentence, std::string app,
                                         std::string typed_ahead) {
  spawn_expansion([this, sentence = std::move(sentence), app = std::move(app),
                   typed_ahead = std::move(typed_ahead)] {
    const auto follow = follow_ups();
    const ollama::OllamaClient client = ollama::get_ollama_client();
    SmartShorthandServices services;
    services.is_terminal = [](std::string_view name) { return tavrelo::services::is_terminal_app(name); };
    services.erase_typed_chars = [this](std::size_t count) { injector_->erase_typed_chars(count); };
    services.erase_by_selection = [this](std::size_t count) { keys_.erase_chars_by_selection(count); };
    services.inject_text = [this](std::string_view text) { injector_->inject_text(text); };
    services.memory_usage_percent = follow->memory_usage_percent;
    services.installed_models = [client] { return ollama::installed_model_names(client); };
    services.text_model = client.text_model;
    services.generate = [client](const ShorthandGeneration& request) {
      return ollama::generate_with_keep_alive(client, request.prompt, std::nullopt, request.options, request.model,
                                              request.keep_alive);
    };
    services.read_preference = ollama::read_optional_preference;
    services.show_toast = follow->show_toast;
    run_smart_shorthand_expansion(sentence, app, services);
    listener_->ensure_keyboard_listener(typed_ahead);
  });
}

void TypingSystem::start_ai_prompt(snippets::Snippet snippet, bool trailing_space, std::string typed_ahead) {
  spawn_expansion([this, snippet = std::move(snippet), trailing_space, typed_ahead = std::move(typed_ahead)] {
    trigger::AiPromptRequest request =
        trigger::build_ai_prompt_request(snippet, trailing_space, services::attachments_dir());
    // The characters typed after the keyword go with it and come back after.
    request.erase_count += utf8::count_chars(typed_ahead);
    const auto follow = follow_ups();
    const auto windows = follow->ai_prompt_windows ? follow->ai_prompt_windows() : nullptr;
    handle_ai_trigger(request, *injector_, *clock_, windows.get());
    listener_->ensure_keyboard_listener(typed_ahead);
  });
}

void TypingSystem::abandon() {
  spawn_expansion([this] { listener_->ensure_keyboard_listener({}); });
}

}  // namespace tavrelo::engine
