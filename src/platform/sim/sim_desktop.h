#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard.h"
#include "platform/input_hooks.h"
#include "platform/known_folders.h"
#include "platform/sim/model/desktop_core.h"
#include "platform/sim/model/input_pipeline.h"
#include "platform/sim/model/user_keys.h"

namespace tavrelo::platform::local {
class FileCredentialStore;
class ProfileFolders;
}  // namespace tavrelo::platform::local

namespace tavrelo::platform::sim {

// The control surface of the simulated desktop for tests, the script runner and the test-control
// routes: the world outside the program (applications, the user, other programs) and the
// failures to inject. The user's input methods return once their events have passed the hooks
// and reached the application; they must not be called from a hook procedure.
class SimDesktop {
 public:
  SimDesktop(DesktopCore& core, InputPipeline& pipeline, local::FileCredentialStore& credentials,
             local::ProfileFolders& folders);

  // --- applications
  // Starts an application and gives it the focus.
  AppInfo create_app(AppSetup setup);
  // The user clicks the window into the foreground; false for an unknown or hidden window.
  bool focus(WindowHandle window);
  // The window goes (the user closes the application); when it was in front, the last active
  // other visible window comes to the front. False for an unknown window.
  bool close_window(WindowHandle window);
  // The most recently created application with that executable name (ASCII case ignored).
  std::optional<AppInfo> find_app(std::string_view exe_name);
  std::optional<AppInfo> focused_app();
  // The window last in front that is not a page of the program, even while one is in front.
  std::optional<AppInfo> last_active_app();
  std::string app_text(WindowHandle window);
  std::string app_selection(WindowHandle window);
  std::size_t app_caret(WindowHandle window);
  void set_app_text(WindowHandle window, std::string_view text);
  // The newest kKeptInjectedRecords / kKeptPasteEvents of the application's logs.
  std::vector<InjectedRecord> injection_log(WindowHandle window);
  std::vector<PasteEvent> paste_log(WindowHandle window);
  void set_password_verdict(WindowHandle window, PasswordVerdict verdict);
  void set_title(WindowHandle window, std::u16string title);

  // --- the program's own windows, one for each window of its host: hidden when opened; hiding
  // the one in front brings the last active other visible window to the front
  WindowHandle open_program_window(std::u16string title);
  void show_program_window(WindowHandle window, bool activate);
  void hide_program_window(WindowHandle window);
  // Called with the new front window whenever another one comes to the front (the user's
  // clicks, started applications, the program's own requests), outside the desktop's lock. One
  // listener; an empty one removes it.
  void on_foreground_change(std::function<void(WindowHandle)> listener);

  // --- the user's input
  // Types the text key by key, letting `per_key` pass on the clock after each key.
  void type_text(std::string_view text, Clock::Duration per_key = Clock::Duration::zero());
  void press_chord(const Chord& chord, int times = 1);
  void press_key(VirtualKey key, int times = 1) { press_chord(Chord{{}, key}, times); }
  void key_down(VirtualKey key);
  void key_up(VirtualKey key);
  void click();
  void scroll(std::int32_t wheel_delta);
  // Waits until every queued event, the program's injected input included, has been processed.
  void settle();

  // --- other programs
  Status set_clipboard_text(std::string_view text, WindowHandle owner = 0);
  Status set_clipboard_content(std::map<ClipboardFormat, Bytes> formats, WindowHandle owner = 0);
  std::optional<std::string> clipboard_text();
  // How many times anyone has held the clipboard open so far.
  std::uint64_t clipboard_sessions();
  // Runs `action` each time one of the program's clipboard writes has been published, on the
  // writing thread before the program goes on: the moment another program can slip in between
  // the program's write and its next step. Other programs' writes do not run it. An empty action
  // removes it.
  void after_program_clipboard_write(std::function<void()> action);
  // A program the program can find by `name` from now on; each run ends with `exit_code`.
  void install_program(std::string name, int exit_code = 0);
  // A file with exactly `content`, wherever it lies, carries `publisher`'s code signature and can
  // be run; each run ends with `exit_code`.
  void register_signed_program(std::string_view content, std::string publisher, int exit_code = 0);
  // A process that runs without a window, started by `parent`: it appears in the process list
  // from now on. With `trim_refused` the system refuses to trim its working set.
  ProcessId add_process(std::string exe_name, ProcessId parent, bool trim_refused = false);
  void emit_session_change(std::uint64_t reason);
  void emit_power_event(std::uint64_t event);

  // --- failures
  void fail_hook_installs(HookKind kind, int count);
  // The system silently drops the newest hook of that kind; false when there is none.
  bool drop_hook(HookKind kind);
  // A hook procedure that has not answered after this long is skipped (clock time).
  void set_hook_timeout(Clock::Duration timeout);
  void lock_clipboard(int attempts);
  void fail_clipboard_listener(int attempts);
  void refuse_foreground(int attempts);
  // Foreground changes then need the caller's thread attached to the foreground thread.
  void require_attached_input_for_foreground(bool required);
  void fail_session_registration(int attempts);
  void fail_screen_capture(bool fail);
  // The next `count` captures of a monitor or window area fail.
  void refuse_captures(int count);
  void fail_monitor_listing(bool fail);
  void fail_window_listing(bool fail);
  void remove_audio_device(bool removed);
  void refuse_credential_writes(bool refuse);
  void make_folder_unavailable(KnownFolder folder, bool unavailable);

  // --- observations and settings
  // The newest kKeptInjectionCalls injection calls, oldest first; the last is call number
  // injection_call_count().
  std::vector<std::vector<InputRecord>> injection_calls();
  std::uint64_t injection_call_count();
  // Blocks (real time) until injection call `number` (counted from 1) was made and returns when
  // it was made, on the desktop's clock; none on timeout or once the call is no longer kept. An observer that
  // polls instead would hold a processor the program's threads may need.
  std::optional<Clock::SteadyTime> wait_for_injection_call(std::size_t number,
                                                           std::chrono::milliseconds timeout);
  std::size_t hook_count(HookKind kind);
  std::vector<OpenRequest> open_requests();
  // Every program the program started, oldest first.
  std::vector<ProcessLaunch> process_launches();
  // The processes whose working set the program had trimmed, oldest first.
  std::vector<ProcessId> trimmed_processes();
  std::vector<PlayedSound> played_sounds();
  // The transcript of the next utterance the simulated recognizer finishes.
  void script_recognition(std::string text);
  // The recognizer decodes the audio it is given against the grammar; without one, it follows the
  // script again.
  void decode_recognition_audio(std::optional<std::filesystem::path> grammar);
  std::uint32_t execution_state();
  void set_memory_status(MemoryStatus status);
  // In enumeration order; the one marked primary need not come first.
  void set_monitors(std::vector<Monitor> monitors);
  // False for a window that does not exist.
  bool set_window_area(WindowHandle window, Rect area);
  void set_cursor(Point position);

 private:
  // Queues the user's input and waits until it has been processed.
  void user_input(std::vector<InputItem> items);
  void post_to_session_listeners(const Message& message);
  template <typename Fn>
  auto with_app(WindowHandle window, Fn&& fn);

  DesktopCore& core_;
  InputPipeline& pipeline_;
  local::FileCredentialStore& credentials_;
  local::ProfileFolders& folders_;
};

}  // namespace tavrelo::platform::sim
