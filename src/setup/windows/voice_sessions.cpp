#include "setup/windows/voice_sessions.h"

#include "clipboard/capture/clipboard_text_reader.h"
#include "clipboard/capture/silent_write.h"
#include "clipboard/history/history_store.h"
#include "desktop/foreground/screen_pictures.h"
#include "injection/key_sender.h"
#include "ollama/client.h"
#include "platform/platform.h"
#include "popups/popup_windows.h"
#include "popups/speech_overlay_window.h"
#include "services/voice_actions/installed_host.h"
#include "services/voice_actions/voice_actions.h"
#include "services/web_search/web_search.h"
#include "services/web_search/web_search_config.h"
#include "speech/correction/post_hoc_tracker.h"
#include "speech/dictionary/auto_learn.h"
#include "speech/read_aloud/read_aloud_trigger.h"
#include "speech/refinement/model_preload.h"
#include "speech/session/feedback_cue.h"
#include "speech/settings/settings_cache.h"
#include "speech/speech_log.h"
#include "utils/log.h"
#include "utils/threads/background_work.h"
#include "window_model/labels.h"

namespace tavrelo::setup {

namespace {

using host::kSpeechOverlayLabel;
constexpr std::string_view kRecordingStateEvent = "speech://recording-state";
constexpr auto kAnswerRefocusDelay = std::chrono::milliseconds(50);
// How long a one-shot run (`invoke`, `sim`) gives a finishing step before it exits.
constexpr auto kFinishingWaitLimit = std::chrono::seconds(150);

float used_memory_percent(platform::Platform& desktop) {
  return speech::memory_used_percent(desktop.system().memory_status());
}

}  // namespace

class VoiceSessions::ActionHost final : public voice_actions::VoiceActionHost {
 public:
  explicit ActionHost(VoiceSessions& owner) : owner_(owner), parts_(owner.parts_) {}

  speech::DictationSettings settings() override { return speech::get_speech_settings(); }
  std::uint64_t current_session_id() override { return speech::speech_session_state().current_session_id(); }
  float memory_used_percent() override { return used_memory_percent(parts_.desktop); }
  const Clock& clock() override { return *parts_.clock; }
  void emit(std::string_view event, const Json& payload) override { parts_.events.emit_all(event, payload); }

  Result<std::string> capture_focused_window() override {
    return services::capture_focused_window(parts_.desktop.screen_capture(), parts_.desktop.windows());
  }
  Result<std::string> capture_screen() override {
    return services::capture_screen(parts_.desktop.screen_capture());
  }
  std::optional<web_search::SearchOutcome> search_web(std::string_view query, std::uint64_t count) override {
    if (!web_search::load_web_search_config().enabled) return std::nullopt;
    return web_search::execute_web_search(query, std::nullopt, count);
  }

  platform::WindowHandle deliver_text(std::string_view text, std::string_view source_application) override {
    platform::WindowHandle target = parts_.overlays.previous_foreground();
    (void)parts_.overlays.restore_previous_foreground();
    if (target == 0) target = parts_.desktop.windows().foreground_window();
    (void)parts_.inject_text(text);
    (void)clipboard::add_clipboard_entry({.content = std::string(text),
                                          .content_type = "Text",
                                          .source_app = std::string(source_application)});
    (void)clipboard::set_clipboard_text_silently(parts_.desktop.clipboard(), text, parts_.runtime);
    clipboard::KeySender(parts_.desktop.injection(), parts_.desktop.keyboard(), parts_.clock)
        .release_all_modifier_keys();
    return target;
  }
  void start_post_hoc_tracking(std::string_view text, std::int64_t history_id,
                               platform::WindowHandle window) override {
    speech::start_post_hoc_tracking(text, history_id, window);
  }
  void learn_from_dictation(std::string raw_text, std::string final_text,
                            const ollama::OllamaClient& client) override {
    speech::spawn_auto_learn(std::move(raw_text), std::move(final_text), client);
  }

  void show_answer_overlay() override {
    owner_.post([&windows = parts_.windows] {
      if (!magic_menu::get_or_create_popup_window(windows, magic_menu::PopupWindowKind::speech_overlay))
        return;
      (void)magic_menu::show_speech_overlay_window(windows, true);
    });
  }
  void refocus_answer_overlay_later() override {
    owner_.spawn([this] {
      parts_.clock->sleep_for(kAnswerRefocusDelay);
      owner_.post([&windows = parts_.windows] {
        if (!magic_menu::get_or_create_popup_window(windows, magic_menu::PopupWindowKind::speech_overlay))
          return;
        (void)windows.show(kSpeechOverlayLabel);
        (void)windows.set_focus(kSpeechOverlayLabel);
        if (auto position = windows.outer_position(kSpeechOverlayLabel); position.ok())
          (void)windows.set_position(kSpeechOverlayLabel, position.value());
      });
    });
  }

 private:
  VoiceSessions& owner_;
  VoiceSessionParts& parts_;
};

class VoiceSessions::SessionHost final : public speech::SpeechSessionHost {
 public:
  explicit SessionHost(VoiceSessions& owner) : owner_(owner), parts_(owner.parts_) {}

  speech::DictationSettings settings() override { return speech::get_speech_settings(); }
  void remember_previous_foreground() override { parts_.overlays.remember_previous_foreground(); }

  void post_show_overlay(std::uint64_t session_id, speech::SpeechMode mode,
                         const std::string& target_lang) override {
    owner_.post([&parts = parts_, session_id, mode, target_lang] {
      (void)parts.overlays.show_overlay_window(magic_menu::PopupWindowKind::speech_overlay);
      if (parts.windows.exists(kSpeechOverlayLabel))
        (void)magic_menu::show_speech_overlay_window(parts.windows, false);
      parts.events.emit_all(kRecordingStateEvent,
                            speech::recording_state_payload(true, mode, target_lang, session_id));
    });
  }
  void post_hide_overlay_if_current(std::uint64_t session_id) override {
    owner_.post([&parts = parts_, session_id] {
      if (speech::speech_session_state().current_session_id() != session_id) {
        log::info(speech::kSpeechLogTarget, "Skipping overlay hide because a newer speech session is active");
        return;
      }
      (void)parts.overlays.hide_overlay_window(kSpeechOverlayLabel);
    });
  }
  void emit(std::string_view event, const Json& payload) override { parts_.events.emit_all(event, payload); }
  void play_cue(std::uint8_t cue) override { speech::play_feedback_cue(cue); }
  void preload_refinement_model(const speech::DictationSettings& settings) override {
    speech::preload_refinement_model(settings, ollama::get_ollama_client(),
                                     used_memory_percent(parts_.desktop));
  }

  void run_action(const speech::FinishedSession& session) override {
    voice_actions::VoiceActionRequest request{.session_id = session.session_id,
                                              .raw_transcription = session.transcript,
                                              .alternatives = session.alternatives,
                                              .duration_ms = static_cast<std::int64_t>(session.duration_ms),
                                              .target_lang = session.target_lang};
    const ollama::OllamaClient client = ollama::get_ollama_client();
    auto& host = *owner_.action_host_;
    switch (session.mode) {
      case speech::SpeechMode::dictate:
        request.category = "Messaging";
        (void)voice_actions::run_dictation_action(host, request, client);
        break;
      case speech::SpeechMode::translate:
        request.category = "Messaging";
        (void)voice_actions::run_translation_action(host, request, client);
        break;
      case speech::SpeechMode::ask_anything:
        request.category = "AI Query";
        (void)voice_actions::run_ask_anything_action(host, request, client);
        break;
      case speech::SpeechMode::read_aloud:
        break;
    }
  }
  void spawn(std::function<void()> work) override { owner_.spawn(std::move(work)); }

 private:
  VoiceSessions& owner_;
  VoiceSessionParts& parts_;
};

VoiceSessions::VoiceSessions(VoiceSessionParts parts)
    : parts_(std::move(parts)),
      action_host_(std::make_shared<ActionHost>(*this)),
      session_host_(std::make_unique<SessionHost>(*this)),
      coordinator_(std::make_unique<speech::SpeechSessionCoordinator>(
          *session_host_, speech::speech_session_state(), speech::audio_recorder(), parts_.clock)) {
  voice_actions::set_voice_action_host(action_host_);
}

VoiceSessions::~VoiceSessions() {
  voice_actions::set_voice_action_host(nullptr);
  main_thread_gate_.close();
  std::unique_lock lock(tasks_mutex_);
  tasks_settled_.wait(lock, [this] { return tasks_under_way_ == 0; });
}

void VoiceSessions::handle_speech_shortcut(speech::SpeechMode mode, bool released) {
  coordinator_->handle_speech_shortcut(mode, released);
}

void VoiceSessions::handle_read_aloud_shortcut() {
  spawn([this] {
    const speech::ReadAloudHost host{
        [this] { return clipboard::read_clipboard_text(parts_.desktop.clipboard()); },
        [this] { post([&windows = parts_.windows] { magic_menu::open_speech_overlay_popup(windows); }); },
        [this](std::string_view event, const Json& payload) { parts_.events.emit_all(event, payload); }};
    (void)speech::trigger_read_aloud(host, std::nullopt);
  });
}

void VoiceSessions::spawn(std::function<void()> work) {
  {
    std::lock_guard lock(tasks_mutex_);
    ++tasks_under_way_;
  }
  // Counted off when the task is done or dropped unrun, whichever comes.
  struct Settle {
    explicit Settle(VoiceSessions& sessions) : owner(sessions) {}
    Settle(const Settle&) = delete;
    Settle& operator=(const Settle&) = delete;
    ~Settle() {
      std::lock_guard lock(owner.tasks_mutex_);
      if (--owner.tasks_under_way_ == 0) owner.tasks_settled_.notify_all();
    }
    VoiceSessions& owner;
  };
  (void)parts_.runtime.spawn_blocking([work = std::move(work), settle = std::make_shared<Settle>(*this),
                                       ticket = runtime::begin_background_work(kFinishingWaitLimit)](
                                          const runtime::AbortHandle&) { work(); });
}

void VoiceSessions::post(std::function<void()> work) {
  (void)parts_.main_thread.run_on_main(main_thread_gate_.guard(std::move(work)));
}

}  // namespace tavrelo::setup
