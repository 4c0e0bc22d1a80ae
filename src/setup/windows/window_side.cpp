#include "setup/windows/window_side.h"

#include <chrono>
#include <string>

#include "engine/manual_substitution.h"
#include "host/host.h"
#include "injection/raw_text_injection.h"
#include "popups/diagnostics.h"
#include "popups/popup_windows.h"
#include "services/magic_menu/window_services.h"
#include "setup/windows/native_confirm.h"
#include "setup/windows/window_events.h"
#include "utils/log.h"
#include "utils/utf8.h"

namespace tavrelo::setup {

namespace {

constexpr magic_menu::PopupWindowKind kPrewarmedKinds[] = {magic_menu::PopupWindowKind::magic_menu};

constexpr std::string_view kStartupLogTarget = "tavrelo_lib";

// The shortcut services' substitution and injection where a caller gave them, so that menu
// insertions and snippet hotkeys reach the same ones; the program's own otherwise.
magic_menu::InsertionServices menu_insertion_services(const WindowSideParts& parts,
                                                      magic_menu::OverlayWindows& overlays) {
  magic_menu::InsertionServices services;
  services.restore_previous_foreground = [&overlays] { return overlays.restore_previous_foreground(); };
  services.play_insert_sound = parts.shortcut_services.play_insert_sound;
  services.inject_text = [inject = parts.shortcut_services.inject_text](std::string_view text) {
    (void)(inject ? inject(text) : clipboard::insert_raw_text(text));
  };
  services.run_substitution = parts.shortcut_services.run_substitution;
  if (!services.run_substitution)
    services.run_substitution = [](const trigger::SubstitutionRequest& request) {
      (void)engine::run_manual_substitution(request);
    };
  services.notify = parts.notify;
  return services;
}

}  // namespace

WindowSideParts window_side_parts(host::Host& host, platform::Platform& desktop,
                                  std::optional<std::filesystem::path> data_folder) {
  return WindowSideParts{
      host.windows(),
      host.events(),
      host.main_thread(),
      host.shortcuts(),
      desktop,
      runtime::process_runtime(),
      process_clock_handle(),
      variable::input_sessions(),
      [&host](std::string_view label) { return host.native_handle(label); },
      std::move(data_folder),
      [&host](std::string_view title, std::string_view body) {
        host.notifications().notify(std::string(title), std::string(body));
      },
      {},
      [&host] { return host.tray().reachable(); },
      &host.dialogs(),
  };
}

WindowSide::WindowSide(WindowSideParts parts)
    : parts_(std::move(parts)),
      eviction_(parts_.windows, parts_.main_thread, parts_.runtime, safety_,
                [this](std::string_view) { return !parts_.sessions.has_pending_session(); }),
      overlays_(parts_.windows, parts_.desktop, eviction_, parts_.clock),
      insertions_(menu_insertion_services(parts_, overlays_), parts_.runtime),
      vault_password_clipboard_(parts_.desktop.clipboard(), parts_.runtime),
      shortcuts_(parts_.shortcuts, parts_.main_thread, parts_.windows, parts_.events, overlays_, eviction_),
      voice_sessions_({parts_.windows, parts_.events, parts_.main_thread, parts_.desktop, parts_.runtime,
                       parts_.clock, overlays_,
                       parts_.shortcut_services.inject_text ? parts_.shortcut_services.inject_text
                                                            : clipboard::insert_raw_text}),
      global_shortcuts_({parts_.shortcuts, shortcuts_, parts_.desktop.clipboard(), parts_.runtime,
                         [this] { overlays_.remember_previous_foreground(); }, parts_.notify,
                         [this] { prewarm_startup_menu_windows(); }, parts_.shortcut_services,
                         [this](speech::SpeechMode mode, bool released) {
                           voice_sessions_.handle_speech_shortcut(mode, released);
                         },
                         [this] { voice_sessions_.handle_read_aloud_shortcut(); }}),
      main_window_memory_(parts_.windows) {
  window_events_ =
      parts_.windows.add_event_handler([this](host::WindowEvent& event) { on_window_event(event); });
  magic_menu::set_window_services(std::make_shared<magic_menu::WindowServices>(
      magic_menu::WindowServices{parts_.windows, eviction_, safety_, overlays_, insertions_, parts_.desktop,
                                 native_confirm(parts_.dialogs)}));
}

WindowSide::~WindowSide() {
  magic_menu::set_window_services(nullptr);
  input_form_.reset();
  parts_.windows.remove_event_handler(window_events_);
}

std::vector<std::string> WindowSide::start_run_mode() {
  std::vector<std::string> failures = register_global_shortcuts();
  if (!failures.empty())
    log::error(kStartupLogTarget,
               "One or more global shortcuts failed to register at startup: " + utf8::join(failures, "; "));
  connect_input_form();
  return failures;
}

std::vector<std::string> WindowSide::register_global_shortcuts() {
  return global_shortcuts_.register_global_shortcuts();
}

void WindowSide::reregister_global_shortcuts() {
  global_shortcuts_.reregister_global_shortcuts();
}

void WindowSide::prewarm_startup_menu_windows() {
  const Clock::SteadyTime started = parts_.clock->steady_now();
  std::vector<std::string> labels;
  for (magic_menu::PopupWindowKind kind : kPrewarmedKinds)
    labels.emplace_back(magic_menu::window_spec(kind).label);
  magic_menu::write_magic_menu_diagnostic("overlay",
                                          "prewarming startup menu windows: " + quoted_list(labels));
  for (magic_menu::PopupWindowKind kind : kPrewarmedKinds)
    (void)magic_menu::get_or_create_popup_window(parts_.windows, kind);
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(parts_.clock->steady_now() - started).count();
  log::info(log::kPerfTarget, "[PERF] prewarm_startup_menu_windows took " + std::to_string(elapsed) + "ms");
}

void WindowSide::connect_input_form() {
  if (input_form_) return;
  input_form_ = std::make_unique<InputFormWindow>(parts_.windows, parts_.events, parts_.main_thread,
                                                  overlays_, parts_.runtime, parts_.sessions,
                                                  parts_.desktop.hooks(), parts_.notify);
}

Result<bool> WindowSide::recreate_main_window() {
  return setup::recreate_main_window(
      {parts_.windows, parts_.native_handle, parts_.data_folder, main_window_memory_.options_to_rebuild()});
}

void WindowSide::on_window_event(host::WindowEvent& event) {
  const WindowEventTargets targets{parts_.windows, eviction_, safety_,
                                   [this] { return parts_.sessions.has_pending_session(); },
                                   parts_.tray_reachable};
  setup::on_window_event(targets, event);
}

}  // namespace tavrelo::setup
