#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "desktop/foreground/previous_foreground.h"
#include "keyboard/own_windows.h"
#include "platform/sim/sim_desktop.h"
#include "popups/diagnostics.h"
#include "popups/popup_windows.h"
#include "setup/windows/window_side.h"
#include "support/sim_platform.h"
#include "support/temp_dir.h"
#include "support/virtual_time_clock.h"
#include "utils/threads/quitting.h"

namespace tavrelo::setup::tests {

// What the window side's shortcuts handed to the rest of the program.
struct ShortcutEffects {
  std::vector<trigger::SubstitutionRequest> substitutions;
  std::vector<std::string> injected;
  std::vector<std::pair<std::string, std::string>> notifications;
  int insert_sounds = 0;
  int toggle_sounds = 0;
  std::vector<std::string> speech_purges;  // the retention period of each
};

// The window side on the headless registry over a simulated desktop. Show times are stamped from
// a manual process clock; the show path's waits take no real time; the runtime's timers (idle
// closes, delayed shortcut work) run on a manual clock that only the tests move. Diagnostics go
// to a fresh folder. Preferences and snippets come from the fixture; what the shortcuts hand on
// is recorded.
class WindowSideTest : public ::testing::Test {
 protected:
  WindowSideTest() {
    reset_shared_state();
    set_process_clock(process_clock_);
    magic_menu::set_diagnostics_folder(temp_.path());
    side_ = std::make_unique<WindowSide>(WindowSideParts{
        windows_, events_, main_, shortcuts_, *platform_, runtime_, waits_, sessions_,
        [](std::string_view) { return std::uint64_t{0x4242}; }, temp_.path(),
        [this](std::string_view title, std::string_view body) {
          record([&](ShortcutEffects& effects) { effects.notifications.emplace_back(title, body); });
        },
        shortcut_services(), [this] { return tray_reachable_.load(); }});
  }

  ~WindowSideTest() override {
    side_.reset();
    magic_menu::set_diagnostics_folder(std::nullopt);
    set_process_clock(previous_process_clock_);
    is_quitting().store(false);
    reset_shared_state();
  }

  static void reset_shared_state() {
    services::clear_previous_foreground();
    keyboard::focused_own_windows().clear_if_not_empty();
  }

  GlobalShortcutServices shortcut_services() {
    GlobalShortcutServices services;
    services.read_preference = [this](std::string_view key) -> std::optional<std::string> {
      std::lock_guard lock(mutex_);
      auto found = preferences_.find(key);
      if (found == preferences_.end()) return std::nullopt;
      return found->second;
    };
    services.list_snippets = [this]() -> Result<std::vector<snippets::Snippet>> {
      std::lock_guard lock(mutex_);
      return snippets_;
    };
    services.run_substitution = [this](const trigger::SubstitutionRequest& request) {
      record([&](ShortcutEffects& effects) { effects.substitutions.push_back(request); });
    };
    services.inject_text = [this](std::string_view text) -> Status {
      record([&](ShortcutEffects& effects) { effects.injected.emplace_back(text); });
      return {};
    };
    services.play_insert_sound = [this] {
      record([](ShortcutEffects& effects) { ++effects.insert_sounds; });
    };
    services.play_toggle_sound = [this] {
      record([](ShortcutEffects& effects) { ++effects.toggle_sounds; });
    };
    services.purge_speech_data = [this](std::string_view period) {
      record([period](ShortcutEffects& effects) { effects.speech_purges.emplace_back(period); });
    };
    return services;
  }

  void set_preferences(std::map<std::string, std::string, std::less<>> preferences) {
    std::lock_guard lock(mutex_);
    preferences_ = std::move(preferences);
  }
  void set_snippets(std::vector<snippets::Snippet> snippets) {
    std::lock_guard lock(mutex_);
    snippets_ = std::move(snippets);
  }
  template <typename Change>
  void record(Change change) {
    std::lock_guard lock(mutex_);
    change(effects_);
  }
  ShortcutEffects effects() const {
    std::lock_guard lock(mutex_);
    return effects_;
  }

  // Builds the window when missing (a pop-up as the registry builds it), shows and focuses it.
  void show_focused(const std::string& label) {
    if (auto kind = magic_menu::popup_kind_for_label(label)) {
      ASSERT_TRUE(magic_menu::get_or_create_popup_window(windows_, *kind).ok());
    } else if (!windows_.exists(label)) {
      host::WindowOptions options;
      options.label = label;
      options.visible = false;
      ASSERT_TRUE(windows_.create(options).ok());
    }
    ASSERT_TRUE(windows_.show(label).ok());
    ASSERT_TRUE(windows_.set_focus(label).ok());
  }

  // The events queued for the stream now.
  static std::vector<host::PageEvent> drain(host::EventSubscription& stream) {
    RealClock clock;
    std::vector<host::PageEvent> events;
    while (auto event = stream.next(clock, Clock::Duration::zero())) events.push_back(std::move(*event));
    return events;
  }

  // The user presses (and releases) the chord; the main thread then serves what it was handed.
  bool press(std::string_view chord) {
    const host::Shortcut shortcut = host::parse_shortcut(chord).value();
    const bool delivered = shortcuts_.press(shortcut);
    shortcuts_.release(shortcut);
    main_.run_pending();
    return delivered;
  }

  bool is_registered(std::string_view chord) const {
    return shortcuts_.is_registered(host::parse_shortcut(chord).value());
  }

  bool visible(const std::string& label) const { return windows_.is_visible(label).value_or(false); }

  // The messages of the diagnostic lines of `category` written so far, oldest first.
  std::vector<std::string> diagnostics(std::string_view category) const {
    const std::string marker = "] [" + std::string(category) + "] ";
    std::vector<std::string> messages;
    std::ifstream file(temp_ / magic_menu::kDiagnosticsFileName);
    for (std::string line; std::getline(file, line);) {
      const std::size_t at = line.find(marker);
      if (at != std::string::npos) messages.push_back(line.substr(at + marker.size()));
    }
    return messages;
  }

  tavrelo::testing::TempDir temp_;
  std::shared_ptr<ManualClock> process_clock_ = std::make_shared<ManualClock>();
  std::shared_ptr<Clock> previous_process_clock_ = process_clock_handle();
  std::shared_ptr<ManualClock> timers_ = std::make_shared<ManualClock>();
  std::shared_ptr<tavrelo::testing::VirtualTimeClock> waits_ =
      std::make_shared<tavrelo::testing::VirtualTimeClock>();
  std::unique_ptr<platform::Platform> platform_ =
      tavrelo::testing::make_sim_platform(temp_, std::make_shared<RealClock>());
  host::WindowRegistry windows_;
  host::EventHub events_;
  host::MainThread main_;
  host::GlobalShortcuts shortcuts_;
  runtime::Runtime runtime_{1, 1, timers_};
  variable::InputSessionStore sessions_{{}, timers_};
  mutable std::mutex mutex_;  // guards what the shortcuts read and record
  std::map<std::string, std::string, std::less<>> preferences_;
  std::vector<snippets::Snippet> snippets_;
  ShortcutEffects effects_;
  // Whether the desktop shows the tray icon.
  std::atomic<bool> tray_reachable_{true};
  std::unique_ptr<WindowSide> side_;
};

}  // namespace tavrelo::setup::tests
