#include "setup/windows/permission_warmup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "window_model/main_thread.h"
#include "popups/diagnostics.h"
#include "support/runtime_steps.h"
#include "support/temp_dir.h"

namespace tavrelo::setup {
namespace {

using namespace std::chrono_literals;
using magic_menu::PopupWindowKind;

TEST(WarmupReason, ComparesTrimmedVersionsAndTakesABlankMarkerForAFirstInstall) {
  struct Case {
    std::string running;
    std::optional<std::string> stored;
    WarmupReason reason;
  };
  const Case cases[] = {
      {"2.4.0", std::nullopt, WarmupReason::first_install},
      {"2.4.0", "", WarmupReason::first_install},
      {"2.4.0", "  \t ", WarmupReason::first_install},
      {"2.4.0", " 2.4.0 ", WarmupReason::already_completed},
      {" 2.4.0\n", "2.4.0", WarmupReason::already_completed},
      {"2.4.0", "2.3.9", WarmupReason::version_change},
      {"2.4.0", "2.4.0-beta", WarmupReason::version_change},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(warmup_reason(c.running, c.stored), c.reason)
        << "running '" << c.running << "' stored '" << c.stored.value_or("<none>") << "'";
  }
  EXPECT_EQ(warmup_reason_diagnostic_name(WarmupReason::first_install), "FirstInstall");
  EXPECT_EQ(warmup_reason_diagnostic_name(WarmupReason::version_change), "VersionChange");
  EXPECT_EQ(warmup_reason_payload_name(WarmupReason::first_install), "first_install");
  EXPECT_EQ(warmup_reason_payload_name(WarmupReason::version_change), "version_change");
}

// What the fake services saw and what they answer. The main thread is served by the test, so a
// request the test does not serve is one the main thread never answers.
struct WarmupWorld {
  std::vector<std::string> calls() {
    std::lock_guard lock(mutex);
    return seen;
  }
  void record(std::string call) {
    std::lock_guard lock(mutex);
    seen.push_back(std::move(call));
  }

  host::MainThread main;
  std::mutex mutex;
  std::vector<std::string> seen;
  std::set<PopupWindowKind> invisible;
  std::optional<std::string> stored;
  bool unreadable = false;
  std::optional<std::string> emit_error;
  std::optional<std::string> hide_error;
  std::optional<std::string> store_error;
};

class FakeWarmupServices final : public WarmupServices {
 public:
  explicit FakeWarmupServices(WarmupWorld& world) : world_(&world) {}

  Status run_on_main(std::function<void()> task) override {
    return world_->main.run_on_main(std::move(task));
  }
  bool show_overlay(PopupWindowKind kind) override {
    world_->record("show " + std::string(magic_menu::window_spec(kind).label));
    return !world_->invisible.contains(kind);
  }
  Status hide_window(std::string_view label) override {
    world_->record("hide " + std::string(label));
    if (world_->hide_error) return Error(*world_->hide_error);
    return {};
  }
  void show_main_window() override { world_->record("show main"); }
  Status emit_to_all(std::string_view name, const Json& payload) override {
    world_->record("emit " + std::string(name) + " " + payload.dump());
    if (world_->emit_error) return Error(*world_->emit_error);
    return {};
  }
  Result<std::optional<std::string>> read_preference(std::string_view key) override {
    EXPECT_EQ(key, kWarmupVersionPreference);
    if (world_->unreadable) return Error("no such table: preferences");
    return world_->stored;
  }
  Status write_preference(std::string_view key, std::string_view value) override {
    EXPECT_EQ(key, kWarmupVersionPreference);
    if (world_->store_error) return Error(*world_->store_error);
    world_->stored = std::string(value);
    world_->record("store " + std::string(value));
    return {};
  }

 private:
  WarmupWorld* world_;
};

// The run on a manual clock; the test moves the clock step by step and serves the main thread
// in between, or leaves it unserved.
class PermissionWarmupTest : public ::testing::Test {
 protected:
  static constexpr const char* kVersion = "2.4.0";

  PermissionWarmupTest() { start_afresh(); }
  ~PermissionWarmupTest() override {
    warmup_.reset();
    magic_menu::set_diagnostics_folder(std::nullopt);
  }

  // A new world and diagnostics file; a run still going ends first.
  void start_afresh() {
    warmup_.reset();
    world_ = std::make_unique<WarmupWorld>();
    folder_ = std::make_unique<tavrelo::testing::TempDir>();
    magic_menu::set_diagnostics_folder(folder_->path());
  }

  bool start(std::vector<std::string> shortcut_failures = {}) {
    warmup_ = start_permission_warmup(std::make_unique<FakeWarmupServices>(*world_), runtime_, kVersion,
                                      std::move(shortcut_failures));
    return warmup_ != nullptr;
  }

  // Moves the clock on and waits until every step due by then has run.
  void advance(Clock::Duration by) {
    tavrelo::testing::advance_and_run_due(*clock_, runtime_, by);
  }
  std::size_t serve_main() { return world_->main.run_pending(); }
  // A step and the main-thread work it queued.
  void step(Clock::Duration by) {
    advance(by);
    serve_main();
  }
  // Every step of a run whose main thread answers at once.
  void run_through() {
    for (Clock::Duration wait : {kWarmupStartDelay, kWarmupEventSettleTime, kWarmupOverlayDwell,
                                 kWarmupOverlayDwell, kWarmupOverlayDwell})
      step(wait);
  }

  // The "permission_warmup" diagnostic messages so far, oldest first.
  std::vector<std::string> diagnostics() const {
    const std::string marker = "] [" + std::string(kWarmupDiagnosticCategory) + "] ";
    std::vector<std::string> messages;
    std::ifstream file(*folder_ / magic_menu::kDiagnosticsFileName);
    for (std::string line; std::getline(file, line);) {
      const std::size_t at = line.find(marker);
      if (at != std::string::npos) messages.push_back(line.substr(at + marker.size()));
    }
    return messages;
  }

  std::unique_ptr<tavrelo::testing::TempDir> folder_;
  std::unique_ptr<WarmupWorld> world_;
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  runtime::Runtime runtime_{2, 1, clock_};
  std::unique_ptr<PermissionWarmup> warmup_;
};

TEST_F(PermissionWarmupTest, AFullRunShowsEachMenuInTurnStoresTheVersionAndTheNextStartIsSkipped) {
  ASSERT_TRUE(start());
  advance(kWarmupStartDelay - 1ms);
  EXPECT_TRUE(diagnostics().empty()) << "nothing before the start delay";
  step(1ms);
  EXPECT_EQ(world_->calls(),
            (std::vector<std::string>{
                "show main",
                R"(emit magic-menu-permission-warmup-started {"version":"2.4.0","reason":"first_install"})",
            }));
  step(kWarmupEventSettleTime);
  advance(kWarmupOverlayDwell - 1ms);
  EXPECT_EQ(serve_main(), 0u) << "the magic menu stays up for the whole dwell";
  step(1ms);
  step(kWarmupOverlayDwell);
  step(kWarmupOverlayDwell);

  // The last hide is only queued when the version is stored.
  const std::vector<std::string> expected_calls = {
      "show main",
      R"(emit magic-menu-permission-warmup-started {"version":"2.4.0","reason":"first_install"})",
      "show magic-menu",
      "hide magic-menu",
      "show clipboard-menu",
      "hide clipboard-menu",
      "show ai-creator-menu",
      "store 2.4.0",
      "hide ai-creator-menu",
  };
  EXPECT_EQ(world_->calls(), expected_calls);
  EXPECT_EQ(diagnostics(), (std::vector<std::string>{"started version=2.4.0 reason=FirstInstall",
                                                     "completed version=2.4.0"}));

  warmup_.reset();
  EXPECT_FALSE(start()) << "the same version again";
  run_through();
  EXPECT_EQ(diagnostics().back(), "skipped version=2.4.0 already completed");
  EXPECT_EQ(diagnostics().size(), 3u);
  EXPECT_EQ(world_->calls(), expected_calls) << "a skipped run shows nothing";
}

TEST_F(PermissionWarmupTest, AnUpdateOrAnUnreadableMarkerStartsTheRunWithItsReason) {
  world_->stored = "2.3.9";
  ASSERT_TRUE(start());
  step(kWarmupStartDelay);
  EXPECT_EQ(diagnostics(), std::vector<std::string>{"started version=2.4.0 reason=VersionChange"});
  EXPECT_EQ(world_->calls().at(1),
            R"(emit magic-menu-permission-warmup-started {"version":"2.4.0","reason":"version_change"})");

  warmup_.reset();
  world_->unreadable = true;
  world_->stored = "2.4.0";
  ASSERT_TRUE(start()) << "a marker that cannot be read never skips the run";
  step(kWarmupStartDelay);
  EXPECT_EQ(diagnostics().back(), "started version=2.4.0 reason=FirstInstall");
}

TEST_F(PermissionWarmupTest, ShortcutFailuresAbortTheRunBeforeAnythingIsShown) {
  ASSERT_TRUE(start({"magic_menu_shortcut='Ctrl+Nope' failed: parse error: unknown key", "b failed"}));
  run_through();
  step(kWarmupAnswerTimeout);
  EXPECT_EQ(diagnostics(),
            (std::vector<std::string>{
                "started version=2.4.0 reason=FirstInstall",
                "aborted due to shortcut registration errors: magic_menu_shortcut='Ctrl+Nope' failed: parse "
                "error: unknown key; b failed",
            }));
  EXPECT_TRUE(world_->calls().empty()) << "no window shown, no event, nothing stored";
  EXPECT_FALSE(world_->stored);
}

TEST_F(PermissionWarmupTest, AClipboardMenuThatNeverAnswersEndsTheRunAfterFiveSeconds) {
  ASSERT_TRUE(start());
  step(kWarmupStartDelay);
  step(kWarmupEventSettleTime);
  advance(kWarmupOverlayDwell);  // the clipboard menu's show request is queued, never served
  advance(kWarmupAnswerTimeout - 1ms);
  EXPECT_EQ(diagnostics().size(), 1u) << "still waiting";
  advance(1ms);
  EXPECT_EQ(
      diagnostics().back(),
      "clipboard overlay warmup failed: timed out waiting for clipboard-menu warmup: no answer within 5 s");

  serve_main();  // a late answer changes nothing
  run_through();
  step(kWarmupAnswerTimeout);
  const std::vector<std::string> calls = world_->calls();
  EXPECT_EQ(std::vector<std::string>(calls.begin() + 2, calls.end()),
            (std::vector<std::string>{"show magic-menu", "hide magic-menu", "show clipboard-menu"}))
      << "the AI creator menu is never shown";
  EXPECT_FALSE(world_->stored);
  EXPECT_EQ(diagnostics().size(), 2u) << "no completion line after the failure";
}

TEST_F(PermissionWarmupTest, HowARunEndsWhenAStepFails) {
  struct Case {
    std::string name;
    std::function<void(WarmupWorld&)> arrange;
    std::vector<std::string> lines_after_start;
    bool stored;
  };
  const std::vector<Case> cases = {
      {"a menu that does not come up",
       [](WarmupWorld& world) { world.invisible.insert(PopupWindowKind::clipboard_menu); },
       {"not completed magic_visible=true clipboard_visible=false aicreator_visible=true"},
       false},
      {"an event that cannot be sent",
       [](WarmupWorld& world) { world.emit_error = "hub closed"; },
       {"failed to emit warmup event: hub closed", "completed version=2.4.0"},
       true},
      {"a menu that cannot be hidden",
       [](WarmupWorld& world) { world.hide_error = "window gone"; },
       {"failed to hide magic-menu after warmup: window gone",
        "failed to hide clipboard-menu after warmup: window gone", "completed version=2.4.0",
        "failed to hide ai-creator-menu after warmup: window gone"},
       true},
      {"a marker that cannot be stored",
       [](WarmupWorld& world) { world.store_error = "disk I/O error"; },
       {"failed to persist completion marker: disk I/O error"},
       false},
      {"a main thread that has stopped",
       [](WarmupWorld& world) { world.main.quit(); },
       {"magic overlay warmup failed: failed to dispatch magic-menu warmup to main thread: "
        "The main thread has stopped"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start_afresh();
    c.arrange(*world_);
    ASSERT_TRUE(start());
    run_through();
    step(kWarmupAnswerTimeout);
    std::vector<std::string> expected = {"started version=2.4.0 reason=FirstInstall"};
    expected.insert(expected.end(), c.lines_after_start.begin(), c.lines_after_start.end());
    EXPECT_EQ(diagnostics(), expected);
    EXPECT_EQ(world_->stored.has_value(), c.stored);
  }
}

TEST_F(PermissionWarmupTest, TheRunEndsWithItsOwnerEvenWithARequestWaitingOnTheMainThread) {
  ASSERT_TRUE(start());
  step(kWarmupStartDelay);
  advance(kWarmupEventSettleTime);  // the magic menu's show request waits on the main thread
  warmup_.reset();
  EXPECT_EQ(serve_main(), 1u);
  run_through();
  step(kWarmupAnswerTimeout);
  EXPECT_EQ(world_->calls().size(), 2u) << "only the main window and the event";
  EXPECT_EQ(diagnostics(), std::vector<std::string>{"started version=2.4.0 reason=FirstInstall"});
}

}  // namespace
}  // namespace tavrelo::setup
