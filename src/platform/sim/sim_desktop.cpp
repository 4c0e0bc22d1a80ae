#include "platform/sim/sim_desktop.h"

#include <algorithm>

#include "platform/clipboard_formats.h"
#include "platform/local/file_credential_store.h"
#include "platform/local/profile_folders.h"
#include "platform/queues/thread_ids.h"
#include "platform/unicode.h"
#include "utils/sha256.h"

namespace tavrelo::platform::sim {

namespace {

bool same_name(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
  });
}

}  // namespace

SimDesktop::SimDesktop(DesktopCore& core, InputPipeline& pipeline, local::FileCredentialStore& credentials,
                       local::ProfileFolders& folders)
    : core_(core), pipeline_(pipeline), credentials_(credentials), folders_(folders) {}

template <typename Fn>
auto SimDesktop::with_app(WindowHandle window, Fn&& fn) {
  std::lock_guard guard(core_.mutex);
  SimApp* app = core_.app(window);
  using Value = decltype(fn(*app));
  if constexpr (std::is_void_v<Value>) {
    if (app) fn(*app);
  } else {
    return app ? fn(*app) : Value{};
  }
}

std::optional<AppInfo> SimDesktop::find_app(std::string_view exe_name) {
  std::lock_guard guard(core_.mutex);
  for (auto it = core_.apps.rbegin(); it != core_.apps.rend(); ++it)
    if (same_name(it->second.setup.exe_name, exe_name)) return it->second.info;
  return std::nullopt;
}

std::string SimDesktop::app_text(WindowHandle window) {
  return with_app(window, [](SimApp& app) { return utf32_to_utf8(app.box.text()); });
}

std::string SimDesktop::app_selection(WindowHandle window) {
  return with_app(window, [](SimApp& app) { return utf32_to_utf8(app.box.selected()); });
}

std::size_t SimDesktop::app_caret(WindowHandle window) {
  return with_app(window, [](SimApp& app) { return app.box.caret(); });
}

void SimDesktop::set_app_text(WindowHandle window, std::string_view text) {
  with_app(window, [&](SimApp& app) { app.box.set_text(utf8_to_utf32(text)); });
}

std::vector<InjectedRecord> SimDesktop::injection_log(WindowHandle window) {
  return with_app(window, [](SimApp& app) { return app.injections.kept(); });
}

std::vector<PasteEvent> SimDesktop::paste_log(WindowHandle window) {
  return with_app(window, [](SimApp& app) { return app.pastes.kept(); });
}

void SimDesktop::set_password_verdict(WindowHandle window, PasswordVerdict verdict) {
  with_app(window, [&](SimApp& app) { app.setup.password = verdict; });
}

void SimDesktop::set_title(WindowHandle window, std::u16string title) {
  with_app(window, [&](SimApp& app) { app.setup.title = std::move(title); });
}

Status SimDesktop::set_clipboard_text(std::string_view text, WindowHandle owner) {
  return set_clipboard_content({{clipboard_format::kUnicodeText, encode_unicode_text(text)}}, owner);
}

Status SimDesktop::set_clipboard_content(std::map<ClipboardFormat, Bytes> formats, WindowHandle owner) {
  std::lock_guard guard(core_.mutex);
  return replace_clipboard(core_, owner, std::move(formats));
}

std::optional<std::string> SimDesktop::clipboard_text() {
  std::lock_guard guard(core_.mutex);
  const auto found = core_.clipboard.formats.find(clipboard_format::kUnicodeText);
  if (found == core_.clipboard.formats.end()) return std::nullopt;
  return utf16_to_utf8(decode_unicode_text(found->second));
}

std::uint64_t SimDesktop::clipboard_sessions() {
  std::lock_guard guard(core_.mutex);
  return core_.clipboard.next_session - 1;
}

void SimDesktop::after_program_clipboard_write(std::function<void()> action) {
  std::lock_guard guard(core_.mutex);
  core_.clipboard.after_program_write = std::move(action);
}

void SimDesktop::post_to_session_listeners(const Message& message) {
  std::lock_guard guard(core_.mutex);
  for (ThreadId listener : core_.session_listeners) core_.post(listener, message);
}

void SimDesktop::emit_session_change(std::uint64_t reason) {
  post_to_session_listeners(Message{msg::kSessionChange, reason, 0});
}

void SimDesktop::emit_power_event(std::uint64_t event) {
  post_to_session_listeners(Message{msg::kPowerBroadcast, event, 0});
}

void SimDesktop::fail_hook_installs(HookKind kind, int count) {
  std::lock_guard guard(core_.mutex);
  (kind == HookKind::keyboard ? core_.failures.keyboard_hook_installs : core_.failures.mouse_hook_installs) =
      count;
}

bool SimDesktop::drop_hook(HookKind kind) {
  std::lock_guard guard(core_.mutex);
  const auto newest = std::find_if(core_.hooks.rbegin(), core_.hooks.rend(),
                                   [&](const HookEntry& hook) { return hook.kind == kind; });
  if (newest == core_.hooks.rend()) return false;
  core_.hooks.erase(std::next(newest).base());
  return true;
}

void SimDesktop::set_hook_timeout(Clock::Duration timeout) {
  std::lock_guard guard(core_.mutex);
  core_.hook_timeout = timeout;
}

void SimDesktop::lock_clipboard(int attempts) {
  std::lock_guard guard(core_.mutex);
  core_.clipboard.locked_attempts = attempts;
}

void SimDesktop::fail_clipboard_listener(int attempts) {
  std::lock_guard guard(core_.mutex);
  core_.clipboard.listener_failures = attempts;
}

void SimDesktop::refuse_foreground(int attempts) {
  std::lock_guard guard(core_.mutex);
  core_.failures.foreground_refusals = attempts;
}

void SimDesktop::require_attached_input_for_foreground(bool required) {
  std::lock_guard guard(core_.mutex);
  core_.foreground_needs_attached_input = required;
}

void SimDesktop::fail_session_registration(int attempts) {
  std::lock_guard guard(core_.mutex);
  core_.failures.session_registrations = attempts;
}

void SimDesktop::fail_screen_capture(bool fail) {
  std::lock_guard guard(core_.mutex);
  core_.failures.screen_capture = fail;
}

void SimDesktop::refuse_captures(int count) {
  std::lock_guard guard(core_.mutex);
  core_.failures.capture_refusals = count;
}

void SimDesktop::fail_monitor_listing(bool fail) {
  std::lock_guard guard(core_.mutex);
  core_.failures.monitor_listing = fail;
}

void SimDesktop::fail_window_listing(bool fail) {
  std::lock_guard guard(core_.mutex);
  core_.failures.window_listing = fail;
}

void SimDesktop::remove_audio_device(bool removed) {
  std::lock_guard guard(core_.mutex);
  core_.failures.audio_device_missing = removed;
}

void SimDesktop::refuse_credential_writes(bool refuse) {
  credentials_.refuse_writes(refuse);
}

void SimDesktop::make_folder_unavailable(KnownFolder folder, bool unavailable) {
  folders_.set_unavailable(folder, unavailable);
}

std::vector<std::vector<InputRecord>> SimDesktop::injection_calls() {
  std::lock_guard guard(core_.mutex);
  std::vector<std::vector<InputRecord>> calls;
  for (auto& call : core_.injection_calls.kept()) calls.push_back(std::move(call.records));
  return calls;
}

std::uint64_t SimDesktop::injection_call_count() {
  std::lock_guard guard(core_.mutex);
  return core_.injection_calls.total();
}

std::optional<Clock::SteadyTime> SimDesktop::wait_for_injection_call(std::size_t number,
                                                                     std::chrono::milliseconds timeout) {
  std::unique_lock lock(core_.mutex);
  if (number == 0 ||
      !core_.injection_sent.wait_for(lock, timeout, [&] { return core_.injection_calls.total() >= number; }))
    return std::nullopt;
  const InjectionCall* call = core_.injection_calls.find(number);
  if (!call) return std::nullopt;
  return call->at;
}

std::size_t SimDesktop::hook_count(HookKind kind) {
  std::lock_guard guard(core_.mutex);
  return static_cast<std::size_t>(std::count_if(core_.hooks.begin(), core_.hooks.end(),
                                                [&](const HookEntry& hook) { return hook.kind == kind; }));
}

std::vector<OpenRequest> SimDesktop::open_requests() {
  std::lock_guard guard(core_.mutex);
  return core_.open_requests;
}

void SimDesktop::install_program(std::string name, int exit_code) {
  std::lock_guard guard(core_.mutex);
  core_.installed_programs[std::move(name)] = exit_code;
}

ProcessId SimDesktop::add_process(std::string exe_name, ProcessId parent, bool trim_refused) {
  std::lock_guard guard(core_.mutex);
  const ProcessId pid = core_.next_pid++;
  std::string path = "C:\\Program Files\\" + exe_name;
  core_.background_processes.push_back({{pid, std::move(exe_name), std::move(path), parent}, trim_refused});
  return pid;
}

std::vector<ProcessId> SimDesktop::trimmed_processes() {
  std::lock_guard guard(core_.mutex);
  return core_.trimmed_processes;
}

void SimDesktop::register_signed_program(std::string_view content, std::string publisher, int exit_code) {
  const std::string digest = sha256_hex(content);
  std::lock_guard guard(core_.mutex);
  core_.signed_programs[digest] = SignedProgram{std::move(publisher), exit_code};
}

std::vector<ProcessLaunch> SimDesktop::process_launches() {
  std::lock_guard guard(core_.mutex);
  return core_.process_launches;
}

std::vector<PlayedSound> SimDesktop::played_sounds() {
  std::lock_guard guard(core_.mutex);
  return core_.played_sounds;
}

void SimDesktop::script_recognition(std::string text) {
  std::lock_guard guard(core_.mutex);
  core_.recognition_script.push_back(std::move(text));
}

void SimDesktop::decode_recognition_audio(std::optional<std::filesystem::path> grammar) {
  std::lock_guard guard(core_.mutex);
  core_.recognition_grammar = std::move(grammar);
}

std::uint32_t SimDesktop::execution_state() {
  std::lock_guard guard(core_.mutex);
  return core_.execution_state;
}

void SimDesktop::set_memory_status(MemoryStatus status) {
  std::lock_guard guard(core_.mutex);
  core_.memory = status;
}

void SimDesktop::set_monitors(std::vector<Monitor> monitors) {
  std::lock_guard guard(core_.mutex);
  core_.monitors = std::move(monitors);
}

bool SimDesktop::set_window_area(WindowHandle window, Rect area) {
  std::lock_guard guard(core_.mutex);
  SimApp* app = core_.app(window);
  if (app == nullptr) return false;
  app->setup.area = area;
  return true;
}

void SimDesktop::set_cursor(Point position) {
  std::lock_guard guard(core_.mutex);
  core_.cursor = position;
}

}  // namespace tavrelo::platform::sim
