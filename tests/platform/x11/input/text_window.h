#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "platform/x11/xlib.h"

namespace tavrelo::testing {

// A small X client window holding the keyboard focus that appends the text of every key press it
// receives, as an editor would.
class TextWindow {
 public:
  TextWindow();
  ~TextWindow();
  TextWindow(const TextWindow&) = delete;
  TextWindow& operator=(const TextWindow&) = delete;

  bool ready() const { return display_ != nullptr; }
  std::string text();
  void clear();
  // Polls (up to 10 s) until the text equals `expected`; returns the last text seen.
  std::string wait_for_text(const std::string& expected);

 private:
  void run();

  Display* display_ = nullptr;
  Window window_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::string text_;
  std::thread thread_;
};

}  // namespace tavrelo::testing
