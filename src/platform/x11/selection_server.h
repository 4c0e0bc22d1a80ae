#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/types.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/xlib.h"
#include "utils/result.h"

namespace tavrelo::platform::x11 {

// The clipboard thread: a hidden window on its own connection that owns the CLIPBOARD selection
// while our content is on it, serves the other programs' requests for it (large data in
// increments), and hears every change of the selection's owner through XFIXES.
class SelectionServer {
 public:
  enum class OwnerChange {
    ours,
    other,  // another program took the selection, or emptied it
    gone,   // the owner's window or connection went away: the selection has no owner now
  };
  // Called on the clipboard thread at every change of the owner.
  using OwnerChanged = std::function<void(OwnerChange change)>;

  static Result<std::unique_ptr<SelectionServer>> start(const std::string& display_name,
                                                        OwnerChanged on_change);
  SelectionServer(std::unique_ptr<X11Connection> connection, Window window, int xfixes_event_base,
                  OwnerChanged on_change);
  // Gives the selection up if we still own it, then ends the thread.
  ~SelectionServer();
  SelectionServer(const SelectionServer&) = delete;
  SelectionServer& operator=(const SelectionServer&) = delete;

  Window window() const { return window_; }
  // Makes the hidden window the owner, serving these targets (name -> bytes).
  Status take_ownership(std::map<std::string, Bytes> targets);
  // Whether we hold the selection now, as the server says.
  bool owns();
  // Waits until another program has been sent the data (not only the target list) of the
  // content taken last, at most `timeout`; the answer has reached the server then, ahead of
  // anything sent after this returns. False when no one asked in time.
  bool wait_data_served(std::chrono::milliseconds timeout);

  // Data above this size is sent in increments.
  static constexpr std::size_t kIncrementSize = 256 * 1024;

 private:
  struct Transfer {
    Window requestor = None;
    Atom property = None;
    Atom type = None;
    std::shared_ptr<const Bytes> data;
    std::size_t offset = 0;
  };

  void run();
  // Makes the clipboard thread look at Xlib's queue again.
  void wake_clipboard_thread();
  void handle(XEvent& event);
  void serve(const XSelectionRequestEvent& request);
  // The property that answers the request, or None when the target is not offered.
  Atom answer(const XSelectionRequestEvent& request, Atom property);
  void continue_transfer(const XPropertyEvent& event);

  std::unique_ptr<X11Connection> connection_;
  Display* display_;
  Window window_;
  int xfixes_event_base_;
  OwnerChanged on_change_;
  Atom clipboard_;
  Atom targets_atom_;
  Atom incr_atom_;
  int wake_fd_ = -1;
  std::atomic<bool> stopping_{false};

  std::mutex mutex_;
  std::map<Atom, std::shared_ptr<const Bytes>> served_;  // guarded by mutex_
  bool data_served_ = false;                             // of the content taken last; mutex_
  std::condition_variable data_served_changed_;

  std::vector<Transfer> transfers_;  // clipboard thread only
  std::thread thread_;
};

}  // namespace tavrelo::platform::x11
