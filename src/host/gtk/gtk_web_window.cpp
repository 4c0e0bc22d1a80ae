#include "host/gtk/gtk_web_window.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>

#include "platform/x11/xlib.h"  // before gdkx.h, which includes Xlib

namespace tavrelo::host {

namespace {

GtkWindow* as_window(GtkWidget* widget) {
  return GTK_WINDOW(widget);
}

}  // namespace

GtkWebWindow::GtkWebWindow(const WindowState& state, WebViewPolicy policy, DesktopWindowActions actions)
    : label_(state.options.label),
      policy_(std::make_unique<WebViewPolicy>(std::move(policy))),
      actions_(std::move(actions)) {
  build(state.options);
  apply(state);
}

GtkWebWindow::~GtkWebWindow() {
  // No handler may reach this object or its policy once they are gone; WebKit may hold the
  // view a little longer than the window.
  g_signal_handlers_disconnect_by_data(window_, this);
  g_signal_handlers_disconnect_by_data(gtk_bin_get_child(GTK_BIN(window_)), policy_.get());
  gtk_widget_destroy(window_);
  g_object_unref(window_);
}

void GtkWebWindow::build(const WindowOptions& options) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // Our own reference: GTK drops its one when the window is destroyed, ours goes last.
  g_object_ref_sink(window_);
  GtkWindow* window = as_window(window_);
  gtk_window_set_decorated(window, options.decorations);
  gtk_window_set_resizable(window, options.resizable);
  gtk_window_set_keep_above(window, options.always_on_top);
  gtk_window_set_skip_taskbar_hint(window, options.skip_taskbar);
  gtk_window_set_skip_pager_hint(window, options.skip_taskbar);
  if (options.min_inner_size) {
    GdkGeometry hints{};
    hints.min_width = static_cast<int>(options.min_inner_size->width);
    hints.min_height = static_cast<int>(options.min_inner_size->height);
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  if (options.transparent) {
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window_))) {
      gtk_widget_set_visual(window_, visual);
      gtk_widget_set_app_paintable(window_, TRUE);
    }
  }
  gtk_container_add(GTK_CONTAINER(window_), make_web_view(*policy_));
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(on_focus_in), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(on_focus_out), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
  gtk_widget_realize(window_);
  native_handle_ = gdk_x11_window_get_xid(gtk_widget_get_window(window_));
}

int GtkWebWindow::scale() const {
  return std::max(1, gtk_widget_get_scale_factor(window_));
}

void GtkWebWindow::apply(const WindowState& state) {
  if (state.title != title_) {
    title_ = state.title;
    gtk_window_set_title(as_window(window_), title_.c_str());
  }
  apply_geometry(state);
  apply_visibility(state);
}

void GtkWebWindow::apply_geometry(const WindowState& state) {
  const int factor = scale();
  if (state.maximized != maximized_) {
    maximized_ = state.maximized;
    if (maximized_) {
      gtk_window_maximize(as_window(window_));
    } else {
      gtk_window_unmaximize(as_window(window_));
    }
  }
  if (state.outer_position != known_rect_.position) {
    known_rect_.position = state.outer_position;
    gtk_window_move(as_window(window_), state.outer_position.x / factor, state.outer_position.y / factor);
  }
  if (state.inner_size != known_rect_.size) {
    known_rect_.size = state.inner_size;
    const int width = std::max(1, static_cast<int>(state.inner_size.width) / factor);
    const int height = std::max(1, static_cast<int>(state.inner_size.height) / factor);
    if (!state.options.resizable) {
      // A fixed window takes the size of its content.
      gtk_widget_set_size_request(gtk_bin_get_child(GTK_BIN(window_)), width, height);
    }
    gtk_window_resize(as_window(window_), width, height);
  }
}

void GtkWebWindow::apply_visibility(const WindowState& state) {
  GtkWindow* window = as_window(window_);
  const bool shown = gtk_widget_get_visible(window_);
  if (!state.visible) {
    if (shown) gtk_widget_hide(window_);
    return;
  }
  if (!shown) {
    gtk_window_set_focus_on_map(window, state.focused);
    gtk_widget_show_all(window_);
  }
  if (state.minimized != minimized_) {
    minimized_ = state.minimized;
    if (minimized_) {
      gtk_window_iconify(window);
    } else {
      gtk_window_deiconify(window);
    }
  }
  if (state.focused && !state.minimized && !gtk_window_is_active(window)) gtk_window_present(window);
}

int GtkWebWindow::on_delete(GtkWidget*, void*, void* self) {
  auto& window = *static_cast<GtkWebWindow*>(self);
  // The registry decides: its handlers may prevent the close, or it destroys the window.
  if (window.actions_.close_requested) window.actions_.close_requested(window.label_);
  return TRUE;
}

int GtkWebWindow::on_focus_in(GtkWidget*, void*, void* self) {
  auto& window = *static_cast<GtkWebWindow*>(self);
  if (window.actions_.focus_changed) window.actions_.focus_changed(window.label_, true);
  return FALSE;
}

int GtkWebWindow::on_focus_out(GtkWidget*, void*, void* self) {
  auto& window = *static_cast<GtkWebWindow*>(self);
  if (window.actions_.focus_changed) window.actions_.focus_changed(window.label_, false);
  return FALSE;
}

int GtkWebWindow::on_configure(GtkWidget*, void*, void* self) {
  auto& window = *static_cast<GtkWebWindow*>(self);
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  gtk_window_get_position(as_window(window.window_), &x, &y);
  gtk_window_get_size(as_window(window.window_), &width, &height);
  const int factor = window.scale();
  const PhysicalRect rect{{x * factor, y * factor},
                          {static_cast<std::uint32_t>(std::max(0, width) * factor),
                           static_cast<std::uint32_t>(std::max(0, height) * factor)}};
  if (rect.position == window.known_rect_.position && rect.size == window.known_rect_.size) return FALSE;
  window.known_rect_ = rect;
  if (window.actions_.moved) window.actions_.moved(window.label_, rect);
  return FALSE;
}

}  // namespace tavrelo::host
