#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "keyboard/keyboard_listener.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "support/temp_dir.h"
#include "utils/clock.h"

namespace tavrelo::keyboard::tests {

// The real hook thread and procedures on a simulated desktop with a manual clock, with the
// typing state of its own and the call-outs recorded.
class KeyboardFixture : public ::testing::Test {
 protected:
  KeyboardFixture();
  ~KeyboardFixture() override;

  void start();
  platform::sim::AppInfo start_app(std::string exe, void (*tweak)(platform::sim::AppSetup&) = nullptr);
  std::string buffer() const { return state_->typed_buffer->text(); }
  std::vector<std::string> snapshots() const;
  BufferSnapshot last_snapshot() const;
  // The threads the matcher's wake ran on, one entry per wake.
  std::vector<platform::ThreadId> wake_threads() const;
  std::vector<std::string> stored_texts() const;
  int keystrokes() const { return keystrokes_.load(); }
  int pointer_events() const { return pointer_events_.load(); }

  tavrelo::testing::TempDir temp_;
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  std::shared_ptr<platform::Platform> platform_;
  platform::sim::SimDesktop* desktop_ = nullptr;
  std::shared_ptr<KeyboardState> state_ = std::make_shared<KeyboardState>();
  std::atomic<bool> allow_secure_input_{false};
  // What the recorded hand-off answers: whether the matcher needs a wake.
  std::atomic<bool> snapshots_ask_for_wake_{false};
  std::unique_ptr<KeyboardListener> listener_;

 private:
  mutable std::mutex mutex_;
  std::vector<BufferSnapshot> snapshots_;
  std::vector<std::string> stored_;
  std::vector<platform::ThreadId> wake_threads_;
  std::atomic<int> keystrokes_{0};
  std::atomic<int> pointer_events_{0};
};

}  // namespace tavrelo::keyboard::tests
