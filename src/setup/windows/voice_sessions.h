#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "host/bridge/event_hub.h"
#include "popups/overlay_windows.h"
#include "speech/session/session_coordinator.h"
#include "utils/clock.h"
#include "utils/result.h"
#include "utils/threads/runtime.h"
#include "utils/threads/task_gate.h"
#include "window_model/main_thread.h"
#include "window_model/window_registry.h"

namespace tavrelo::platform {
class Platform;
}

// The program's voice sessions: the speech shortcuts drive the session machine, whose overlay
// work runs on the main thread and whose actions type into the desktop, search the web and show
// answers. While it lives the speech page's processing commands reach its actions too.
namespace tavrelo::setup {

struct VoiceSessionParts {
  host::WindowRegistry& windows;
  host::EventHub& events;
  host::MainThread& main_thread;
  platform::Platform& desktop;
  runtime::Runtime& runtime;
  std::shared_ptr<Clock> clock;
  magic_menu::OverlayWindows& overlays;
  // The standard injector.
  std::function<Status(std::string_view text)> inject_text;
};

class VoiceSessions {
 public:
  explicit VoiceSessions(VoiceSessionParts parts);
  // Uninstalls the actions' host and waits for the finishing steps under way.
  ~VoiceSessions();
  VoiceSessions(const VoiceSessions&) = delete;
  VoiceSessions& operator=(const VoiceSessions&) = delete;

  // A press or release of the dictation, translation or ask-anything shortcut.
  void handle_speech_shortcut(speech::SpeechMode mode, bool released);
  // A press of the read-aloud shortcut: the clipboard's text is read aloud, on the runtime.
  void handle_read_aloud_shortcut();

 private:
  class SessionHost;
  class ActionHost;

  // Runs `work` on the runtime, counted so that the destructor can wait for it.
  void spawn(std::function<void()> work);
  // Runs `work` on the main thread while this lives; a failed dispatch is ignored.
  void post(std::function<void()> work);

  VoiceSessionParts parts_;
  TaskGate main_thread_gate_;
  std::mutex tasks_mutex_;
  std::condition_variable tasks_settled_;
  std::size_t tasks_under_way_ = 0;
  std::shared_ptr<ActionHost> action_host_;
  std::unique_ptr<SessionHost> session_host_;
  std::unique_ptr<speech::SpeechSessionCoordinator> coordinator_;
};

}  // namespace tavrelo::setup
