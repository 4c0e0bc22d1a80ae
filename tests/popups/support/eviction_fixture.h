#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "window_model/main_thread.h"
#include "window_model/window_registry.h"
#include "popups/support/stderr_capture.h"
#include "popups/eviction_safety.h"
#include "popups/idle_eviction.h"
#include "support/temp_dir.h"
#include "utils/clock.h"
#include "utils/threads/quitting.h"
#include "utils/threads/runtime.h"

namespace tavrelo::magic_menu::tests {

// Raises the process-wide quitting flag for one test; lowered again afterwards so later tests
// start from a running program.
class QuittingScope {
 public:
  QuittingScope() { is_quitting().store(true); }
  ~QuittingScope() { is_quitting().store(false); }
  QuittingScope(const QuittingScope&) = delete;
  QuittingScope& operator=(const QuittingScope&) = delete;
};

// Idle eviction over headless windows: the timers run on a manual clock, the closes they hand to
// the main thread run when the test serves it. The log is read from standard error and the
// diagnostics from their file.
class EvictionFixture : public ::testing::Test {
 protected:
  EvictionFixture();
  ~EvictionFixture() override;

  // A window as the hide path leaves it: there, not visible, not focused.
  void create_hidden(const std::string& label);
  void show(const std::string& label);

  // Moves the clock on and waits until every timer due by then has run; the closes they handed
  // to the main thread wait for `run_main`.
  void advance(Clock::Duration by);
  std::size_t run_main() { return main_.run_pending(); }
  // Both: a timer's whole path.
  void expire(Clock::Duration by);

  // The "[PERF] eviction_..." messages so far.
  std::vector<std::string> perf_lines() const { return log_.lines_with("[PERF] eviction_"); }
  // The diagnostics file's lines without their timestamps: "[category] message".
  std::vector<std::string> diagnostic_lines() const;

  static EvictionSafetyReport safe_report(std::uint64_t generation, std::uint64_t revision);

  StderrCapture log_;
  tavrelo::testing::TempDir temp_;
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  host::WindowRegistry windows_;
  host::MainThread main_;
  EvictionSafety safety_;
  std::atomic<bool> input_session_pending_{false};
  runtime::Runtime runtime_{2, 1, clock_};
  IdleEviction eviction_{windows_, main_, runtime_, safety_,
                         [this](std::string_view) { return !input_session_pending_.load(); }};
};

}  // namespace tavrelo::magic_menu::tests
