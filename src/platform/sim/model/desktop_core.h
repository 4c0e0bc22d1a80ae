#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/input_hooks.h"
#include "platform/keyboard_layout.h"
#include "platform/queues/queue_state.h"
#include "platform/screens.h"
#include "platform/sim/model/bounded_log.h"
#include "platform/sim/model/clipboard_state.h"
#include "platform/sim/model/sim_app.h"
#include "platform/system_info.h"
#include "utils/clock.h"

namespace tavrelo::platform::sim {

struct HookEntry {
  HookHandle handle = 0;
  HookKind kind = HookKind::keyboard;
  std::shared_ptr<QueueState> queue;
  KeyboardHookProc keyboard;
  MouseHookProc mouse;
};

// Failures the tests ask for; each count is the number of further attempts that fail.
struct FailurePlan {
  int keyboard_hook_installs = 0;
  int mouse_hook_installs = 0;
  int foreground_refusals = 0;
  int session_registrations = 0;
  bool screen_capture = false;  // every capture fails
  int capture_refusals = 0;
  bool monitor_listing = false;
  bool window_listing = false;
  bool audio_device_missing = false;
};

struct OpenRequest {
  std::string kind;  // "url", "path", "edit" or "reveal"
  std::string target;
  bool operator==(const OpenRequest&) const = default;
};

// A program the program started; `program` is the path the look-up gave.
struct ProcessLaunch {
  std::string program;
  std::vector<std::string> args;
  bool detached = false;
  bool operator==(const ProcessLaunch&) const = default;
};

// A program file a test declared signed: its publisher, and the exit code of each run.
struct SignedProgram {
  std::string publisher;
  int exit_code = 0;
};

// One call of the program's input injection and when it was made, on the desktop's clock.
struct InjectionCall {
  std::vector<InputRecord> records;
  Clock::SteadyTime at;
};
inline constexpr std::size_t kKeptInjectionCalls = 4096;

// A process the desktop runs besides its applications (a test added it); a refused one cannot
// have its working set trimmed, as a process of another user.
struct BackgroundProcess {
  ProcessInfo info;
  bool trim_refused = false;
};

struct PlayedSound {
  std::string name;
  std::size_t frames = 0;
  std::uint32_t sample_rate = 0;
  std::uint16_t channels = 0;
};

// The whole simulated desktop behind one lock. Facilities and the input thread lock `mutex` for
// short sections and never call out (hooks, listeners) while holding it.
struct DesktopCore {
  explicit DesktopCore(std::shared_ptr<Clock> clock);

  SimApp* app(WindowHandle window);
  SimApp* foreground_app() { return app(foreground); }
  SimApp* app_by_thread(ThreadId thread);
  // Brings the window to the front and counts it as the last active one.
  void set_foreground(WindowHandle window);
  // The visible window other than `except` that was in front most recently; 0 when none.
  WindowHandle last_active_other(WindowHandle except) const;
  // Posts to a thread's queue; false when it has none.
  bool post(ThreadId thread, const Message& message);
  std::uint32_t time_ms() const;

  const std::shared_ptr<Clock> clock;
  std::mutex mutex;

  std::map<WindowHandle, SimApp> apps;
  WindowHandle foreground = 0;
  std::uint64_t activations = 0;
  // Told of every new foreground window, outside the lock (see SimDesktop::on_foreground_change).
  std::shared_ptr<const std::function<void(WindowHandle)>> foreground_listener;
  WindowHandle next_window = 0x10010;
  ProcessId next_pid = 4100;
  const ProcessId own_pid = 4000;
  std::string own_exe_path = "C:\\Program Files\\Tavrelo\\tavrelo.exe";

  KeyStateTable keys{};
  std::map<ThreadId, std::shared_ptr<QueueState>> queues;
  std::vector<HookEntry> hooks;  // in installation order
  HookHandle next_hook = 1;
  Clock::Duration hook_timeout = std::chrono::milliseconds(1000);

  ClipboardState clipboard;
  std::set<ThreadId> session_listeners;
  std::set<std::pair<ThreadId, ThreadId>> attached_inputs;
  bool foreground_needs_attached_input = false;
  FailurePlan failures;

  BoundedLog<InjectionCall> injection_calls{kKeptInjectionCalls};
  std::condition_variable injection_sent;  // notified after each call is recorded
  MemoryStatus memory{16ull << 30, 8ull << 30};
  std::vector<BackgroundProcess> background_processes;
  std::vector<ProcessId> trimmed_processes;  // every trim granted, oldest first
  std::uint32_t execution_state = 0;
  std::vector<Monitor> monitors;
  Point cursor{960, 540};
  std::vector<OpenRequest> open_requests;
  std::map<std::string, int> installed_programs;  // name → the exit code of each run
  std::vector<ProcessLaunch> process_launches;
  std::map<std::string, SignedProgram> signed_programs;  // by the SHA-256 (hex) of the file's content
  std::vector<PlayedSound> played_sounds;
  std::deque<std::string> recognition_script;  // what the simulated recognizer hears next, in turn
  // Set: the recognizer decodes the audio against this JSGF grammar instead of following the script.
  std::optional<std::filesystem::path> recognition_grammar;
};

// Tells the foreground listener of the window in front when it is no longer `before`. Call
// without the lock, after the change.
void announce_foreground(DesktopCore& core, WindowHandle before);

}  // namespace tavrelo::platform::sim
