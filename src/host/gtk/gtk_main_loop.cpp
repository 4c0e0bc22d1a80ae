#include "host/gtk/gtk_main_loop.h"

#include <gtk/gtk.h>

#include <mutex>

#include "window_model/main_thread.h"

namespace tavrelo::host {

// A GLib source on the default context that becomes ready when work is posted; dispatching it
// serves the main-thread queue.
struct GtkMainLoop::State {
  explicit State(MainThread& main_thread) : main_thread(&main_thread) {
    static GSourceFuncs funcs = {
        .prepare = nullptr,
        .check = nullptr,
        .dispatch = [](GSource* ready, GSourceFunc, gpointer data) -> gboolean {
          g_source_set_ready_time(ready, -1);
          static_cast<State*>(data)->serve();
          return G_SOURCE_CONTINUE;
        },
        .finalize = nullptr,
        .closure_callback = nullptr,
        .closure_marshal = nullptr,
    };
    source = g_source_new(&funcs, sizeof(GSource));
    g_source_set_callback(source, nullptr, this, nullptr);
    g_source_set_name(source, "tavrelo main-thread queue");
    g_source_attach(source, nullptr);
    loop = g_main_loop_new(nullptr, FALSE);
  }
  ~State() {
    g_source_destroy(source);
    g_source_unref(source);
    g_main_loop_unref(loop);
  }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // Any thread: the next iteration of the loop serves the queue.
  void wake() { g_source_set_ready_time(source, 0); }

  void serve() {
    MainThread* serving = nullptr;
    {
      std::lock_guard guard(mutex);
      serving = main_thread;
    }
    if (serving == nullptr) return;
    serving->run_pending();
    if (serving->has_quit() && g_main_loop_is_running(loop)) g_main_loop_quit(loop);
  }

  std::mutex mutex;
  MainThread* main_thread;  // guarded by `mutex`; none once the loop object is gone
  GSource* source = nullptr;
  GMainLoop* loop = nullptr;
};

Status GtkMainLoop::init_toolkit() {
  static const bool opened = gtk_init_check(nullptr, nullptr) != FALSE;
  if (!opened) return Error("Cannot open the display for the program's windows");
  return {};
}

GtkMainLoop::GtkMainLoop(MainThread& main_thread) : state_(std::make_shared<State>(main_thread)) {
  // The main thread may outlive this object and still wake it at its own quit.
  main_thread.set_waker([weak = std::weak_ptr<State>(state_)] {
    if (auto state = weak.lock()) state->wake();
  });
}

GtkMainLoop::~GtkMainLoop() {
  std::lock_guard guard(state_->mutex);
  state_->main_thread = nullptr;
}

void GtkMainLoop::run() {
  MainThread& main_thread = *state_->main_thread;
  // Marks this thread as the main thread and serves what was posted before the loop ran.
  main_thread.run_pending();
  if (main_thread.has_quit()) return;
  g_main_loop_run(state_->loop);
}

}  // namespace tavrelo::host
