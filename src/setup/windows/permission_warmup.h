#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "popups/popup_windows.h"
#include "utils/clock.h"
#include "utils/json.h"
#include "utils/result.h"
#include "utils/threads/runtime.h"
#include "utils/threads/task_gate.h"

// After a first installation and after every update the three main menus are opened once, for
// a moment, in front of the main window, so that whatever the desktop asks the user about them
// comes up now rather than during work. The run is recorded per version; a run that does not
// complete repeats at the next start. Every step leaves a "permission_warmup" diagnostic line.
namespace tavrelo::setup {

inline constexpr std::string_view kWarmupVersionPreference = "magic_menu_permission_warmup_version";
inline constexpr std::string_view kWarmupStartedEvent = "magic-menu-permission-warmup-started";
inline constexpr std::string_view kWarmupDiagnosticCategory = "permission_warmup";

inline constexpr Clock::Duration kWarmupStartDelay = std::chrono::milliseconds(1500);
inline constexpr Clock::Duration kWarmupEventSettleTime = std::chrono::milliseconds(250);
inline constexpr Clock::Duration kWarmupOverlayDwell = std::chrono::milliseconds(800);
inline constexpr Clock::Duration kWarmupAnswerTimeout = std::chrono::seconds(5);

enum class WarmupReason { first_install, version_change, already_completed };

// Both versions are trimmed of white space before they are compared; no stored version, or a
// blank one, is a first installation.
WarmupReason warmup_reason(std::string_view running_version,
                           const std::optional<std::string>& stored_version);

// "FirstInstall" / "VersionChange", as the diagnostic lines write it.
std::string_view warmup_reason_diagnostic_name(WarmupReason reason);
// "first_install" / "version_change", as the pages receive it.
std::string_view warmup_reason_payload_name(WarmupReason reason);

// What the warm-up needs from the program. `show_overlay`, `hide_window` and `show_main_window`
// are called only on the main thread, through `run_on_main`; the others on any thread.
class WarmupServices {
 public:
  virtual ~WarmupServices() = default;

  // Queues `task` on the main thread; fails once it no longer takes work.
  virtual Status run_on_main(std::function<void()> task) = 0;
  // Shows the pop-up through the program's show path; whether it ended up visible.
  virtual bool show_overlay(magic_menu::PopupWindowKind kind) = 0;
  // Hides the window with that label when it exists.
  virtual Status hide_window(std::string_view label) = 0;
  // Shows the main window and gives it the focus, when it exists.
  virtual void show_main_window() = 0;
  // Sends the event to every page.
  virtual Status emit_to_all(std::string_view name, const Json& payload) = 0;
  // The stored value, none when unset; an error when it cannot be read.
  virtual Result<std::optional<std::string>> read_preference(std::string_view key) = 0;
  virtual Status write_preference(std::string_view key, std::string_view value) = 0;
};

// One run, from its start delay to the stored version. Each step waits on `runtime`'s clock and
// runs on its workers; destroying the run stops it: steps and main-thread requests that come due
// later do nothing, and a step in progress is waited for.
class PermissionWarmup {
 public:
  PermissionWarmup(std::unique_ptr<WarmupServices> services, runtime::Runtime& runtime, std::string version,
                   WarmupReason reason, std::vector<std::string> shortcut_failures);
  ~PermissionWarmup();
  PermissionWarmup(const PermissionWarmup&) = delete;
  PermissionWarmup& operator=(const PermissionWarmup&) = delete;

 private:
  class Run;

  std::unique_ptr<WarmupServices> services_;
  TaskGate gate_;
};

// The start-up decision: when the stored version equals `version` the "skipped" line is written
// and none is returned; otherwise the run starts and lives as long as the returned object.
// `shortcut_failures` are the texts the global shortcuts' registration reported.
// On a desktop that never asks the user to grant a page anything the run has nothing to show the
// menus for: the line "skipped version={} desktop asks no permissions" is written and nothing
// else happens; the version is not stored, so a desktop that asks runs it at its next start.
void skip_permission_warmup(std::string_view version);

std::unique_ptr<PermissionWarmup> start_permission_warmup(std::unique_ptr<WarmupServices> services,
                                                          runtime::Runtime& runtime, std::string version,
                                                          std::vector<std::string> shortcut_failures);

}  // namespace tavrelo::setup
