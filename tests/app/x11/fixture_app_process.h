#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tavrelo::testing {

// Where the typed text lands: the fixture's own box, a Tk text box (wish), one that comes to each
// paste late as on a busy machine, or the fixture's box inside a terminal: xterm, or a VTE-based
// one (sakura).
enum class BoxKind { fixture, tk, tk_late_paste, xterm, vte };

// A one-box application running on the test display, focused; ended on destruction. Every kind
// writes its whole text to a file after each change.
class FixtureAppProcess {
 public:
  explicit FixtureAppProcess(std::string title = "Tavrelo fixture", BoxKind kind = BoxKind::fixture);
  ~FixtureAppProcess();
  FixtureAppProcess(const FixtureAppProcess&) = delete;
  FixtureAppProcess& operator=(const FixtureAppProcess&) = delete;

  // True once the window has the keyboard focus (bounded wait).
  bool wait_focused();
  // Gives the window the focus again (without a window manager, a window that goes away leaves
  // the focus nowhere) until it keeps it.
  bool focus();
  std::string text() const;
  // Stops the application and lets it go on, as one busy for a while: the keys sent meanwhile wait
  // in its queue.
  void pause() const;
  void resume() const;
  // Polls until the box holds `expected`; returns the last text seen.
  std::string wait_for_text(const std::string& expected,
                            std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

 private:
  bool has_focus() const;
  // Whether the application has ended (it is reaped then).
  bool ended();
  void activate() const;
  std::vector<std::string> command(BoxKind kind) const;

  TempDir dir_;
  std::filesystem::path output_;
  std::string title_;
  pid_t pid_ = -1;
};

// Whether the top-level window titled `title` is in front: the one a window manager calls active
// where one runs (the input focus may sit in a child of it, as in xterm), else the one with the
// input focus. Where the program looks for the application in front, too.
bool window_in_front(const std::string& title);

// Whether the keyboard's input focus is in the top-level window titled `title` (itself or a child):
// a window manager may call a window active before the focus has moved into it.
bool keys_go_to(const std::string& title);

// Runs a command (no shell) to completion; its standard output, or none when it failed.
std::optional<std::string> run_tool(const std::vector<std::string>& argv, const std::string& input = {});

}  // namespace tavrelo::testing
