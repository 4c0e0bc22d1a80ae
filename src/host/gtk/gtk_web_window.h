#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/gtk/page_drawing.h"
#include "host/gtk/web_view.h"
#include "window_model/geometry.h"
#include "window_model/window_types.h"

typedef struct _GtkWidget GtkWidget;

namespace tavrelo::host {

// What the user does to a window on the desktop, reported by label. Called on the main thread
// from inside GTK's signal handlers.
struct DesktopWindowActions {
  std::function<void(const std::string& label)> close_requested;
  std::function<void(const std::string& label, bool focused)> focus_changed;
  std::function<void(const std::string& label, PhysicalRect rect)> moved;
  // The user minimised the window or brought it back (from a task bar, say).
  std::function<void(const std::string& label, bool minimized)> minimized_changed;
};

// One program window on the desktop: a GTK window holding a web view, kept like a window state.
//
// A window asked to show is mapped unseen (fully transparent under a compositor, else cut down to
// one pixel), with no input and no frame, so that its page can draw (a page draws only while its
// window is on screen); it is shown in full once the
// page reports a painted frame, so the user never sees it black or blank. On a screen without a
// compositor a transparent window cannot show what lies behind it: it is drawn opaque, cut to
// the shape of the surface its page reports. Main thread only.
class GtkWebWindow {
 public:
  GtkWebWindow(const WindowState& state, WebViewPolicy policy, DesktopWindowActions actions,
               const SharedWebViewParts& shared);
  ~GtkWebWindow();
  GtkWebWindow(const GtkWebWindow&) = delete;
  GtkWebWindow& operator=(const GtkWebWindow&) = delete;

  // Brings the desktop window in line with `state`; geometry the desktop reported is not
  // pushed back.
  void apply(const WindowState& state);
  // Moves the window with the pointer until the button is released (the page's drag handle).
  void begin_move_drag();
  // The X window id.
  std::uint64_t native_handle() const { return native_handle_; }
  GtkWidget* web_view() const;
  // One event's JSON text for the page (see send_page_event).
  void deliver_event(const std::string& data);

 private:
  enum class Showing { hidden, waiting_for_paint, shown };

  static int on_delete(GtkWidget*, void*, void* self);
  static int on_focus_in(GtkWidget*, void*, void* self);
  static int on_focus_out(GtkWidget*, void*, void* self);
  static int on_configure(GtkWidget*, void*, void* self);
  static int on_window_state(GtkWidget*, void* event, void* self);
  static void on_composited_changed(void*, void* self);
  static int on_reveal_deadline(void* self);
  void build(const WindowOptions& options, const SharedWebViewParts& shared);
  WebViewPolicy with_drawing_reports(WebViewPolicy policy);
  void apply_geometry(const WindowState& state);
  void apply_visibility(const WindowState& state);
  void apply_shown_state(const WindowState& state);
  void map_for_painting();
  void reveal();
  void page_drew(const PageDrawing& drawing);
  void page_loading(bool finished);
  void apply_shape();
  void arm_reveal_deadline();
  void cancel_reveal_deadline();
  bool cut_to_surface() const;
  // Whether the X input focus is on this window now.
  bool has_input_focus() const;
  int scale() const;

  std::string label_;
  std::unique_ptr<WebViewPolicy> policy_;  // at a fixed address: the web view's handlers hold it
  DesktopWindowActions actions_;
  GtkWidget* window_ = nullptr;
  std::uint64_t native_handle_ = 0;
  std::string title_;
  PhysicalRect known_rect_{};  // as last set by us or reported by the desktop
  bool minimized_ = false;
  bool maximized_ = false;
  WindowState wanted_;  // the latest state asked for
  Showing showing_ = Showing::hidden;
  bool holds_focus_ = false;  // as last reported
  bool page_ready_ = false;   // the page has painted its first frame
  bool page_loaded_ = false;  // its document finished loading (or failed to)
  std::optional<PageSurface> surface_;
  unsigned reveal_deadline_ = 0;  // GLib source id, 0 when none
  unsigned long composited_handler_ = 0;
};

}  // namespace tavrelo::host
