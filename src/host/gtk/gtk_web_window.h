#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "window_model/geometry.h"
#include "host/gtk/web_view.h"
#include "window_model/window_types.h"

typedef struct _GtkWidget GtkWidget;

namespace tavrelo::host {

// What the user does to a window on the desktop, reported by label. Called on the main thread
// from inside GTK's signal handlers.
struct DesktopWindowActions {
  std::function<void(const std::string& label)> close_requested;
  std::function<void(const std::string& label, bool focused)> focus_changed;
  std::function<void(const std::string& label, PhysicalRect rect)> moved;
};

// One program window on the desktop: a GTK window holding a web view, kept like a window state.
// Main thread only.
class GtkWebWindow {
 public:
  GtkWebWindow(const WindowState& state, WebViewPolicy policy, DesktopWindowActions actions);
  ~GtkWebWindow();
  GtkWebWindow(const GtkWebWindow&) = delete;
  GtkWebWindow& operator=(const GtkWebWindow&) = delete;

  // Brings the desktop window in line with `state`; geometry the desktop reported is not
  // pushed back.
  void apply(const WindowState& state);
  // The X window id.
  std::uint64_t native_handle() const { return native_handle_; }

 private:
  static int on_delete(GtkWidget*, void*, void* self);
  static int on_focus_in(GtkWidget*, void*, void* self);
  static int on_focus_out(GtkWidget*, void*, void* self);
  static int on_configure(GtkWidget*, void*, void* self);
  void build(const WindowOptions& options);
  void apply_geometry(const WindowState& state);
  void apply_visibility(const WindowState& state);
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
};

}  // namespace tavrelo::host
