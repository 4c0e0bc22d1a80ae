#pragma once

#include <memory>

#include "utils/result.h"

namespace tavrelo::host {

class MainThread;

// The GTK main loop as the host's main thread: tasks posted to the MainThread from any thread
// wake the loop, which serves them between its own events. Create, `run()` and destroy on the
// thread that initialised the toolkit.
class GtkMainLoop {
 public:
  // Opens the display for GTK; fails when there is none. Safe to call more than once.
  static Status init_toolkit();

  explicit GtkMainLoop(MainThread& main_thread);
  ~GtkMainLoop();
  GtkMainLoop(const GtkMainLoop&) = delete;
  GtkMainLoop& operator=(const GtkMainLoop&) = delete;

  // Serves GTK events and the main-thread queue until the MainThread quits.
  void run();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace tavrelo::host
