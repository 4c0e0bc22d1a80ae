#include "host/gtk/gtk_web_window.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/x11/xlib.h"  // before gdkx.h, which includes Xlib

namespace tavrelo::host {

namespace {

// A page that never reports a painted frame (another site's, or one stuck in its scripts) is
// shown this long after it was asked to, once its document has loaded.
constexpr unsigned kRevealFallbackMs = 3000;

GtkWindow* as_window(GtkWidget* widget) {
  return GTK_WINDOW(widget);
}

struct RegionDelete {
  void operator()(cairo_region_t* region) const { cairo_region_destroy(region); }
};
using Region = std::unique_ptr<cairo_region_t, RegionDelete>;

Region region_of(const std::vector<PixelRun>& rows) {
  Region region(cairo_region_create());
  for (const PixelRun& row : rows) {
    const cairo_rectangle_int_t run{row.x, row.y, row.width, 1};
    cairo_region_union_rectangle(region.get(), &run);
  }
  return region;
}

bool screen_is_composited(GtkWidget* widget) {
  return gdk_screen_is_composited(gtk_widget_get_screen(widget)) != FALSE;
}

}  // namespace

GtkWebWindow::GtkWebWindow(const WindowState& state, WebViewPolicy policy, DesktopWindowActions actions,
                           const SharedWebViewParts& shared)
    : label_(state.options.label), actions_(std::move(actions)), wanted_(state) {
  policy_ = std::make_unique<WebViewPolicy>(with_drawing_reports(std::move(policy)));
  build(state.options, shared);
  apply(state);
}

GtkWebWindow::~GtkWebWindow() {
  cancel_reveal_deadline();
  g_signal_handler_disconnect(gtk_widget_get_screen(window_), composited_handler_);
  // No handler may reach this object or its policy once they are gone; WebKit may hold the
  // view a little longer than the window.
  g_signal_handlers_disconnect_by_data(window_, this);
  GtkWidget* view = web_view();
  g_signal_handlers_disconnect_by_data(view, policy_.get());
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(WEBKIT_WEB_VIEW(view)),
                                       policy_.get());
  gtk_widget_destroy(window_);
  g_object_unref(window_);
}

WebViewPolicy GtkWebWindow::with_drawing_reports(WebViewPolicy policy) {
  policy.drawing = [this](const PageDrawing& drawing) { page_drew(drawing); };
  policy.loading = [this](bool finished) { page_loading(finished); };
  return policy;
}

GtkWidget* GtkWebWindow::web_view() const {
  return gtk_bin_get_child(GTK_BIN(window_));
}

void GtkWebWindow::build(const WindowOptions& options, const SharedWebViewParts& shared) {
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
  // Without a compositor an alpha channel shows as black: such a window is drawn opaque.
  const bool see_through = options.transparent && screen_is_composited(window_);
  if (see_through) {
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window_))) {
      gtk_widget_set_visual(window_, visual);
      gtk_widget_set_app_paintable(window_, TRUE);
    }
  }
  policy_->transparent = see_through;
  gtk_container_add(GTK_CONTAINER(window_), make_web_view(*policy_, shared));
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(on_focus_in), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(on_focus_out), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(on_window_state), this);
  composited_handler_ = g_signal_connect(gtk_widget_get_screen(window_), "composited-changed",
                                         G_CALLBACK(on_composited_changed), this);
  gtk_widget_realize(window_);
  native_handle_ = gdk_x11_window_get_xid(gtk_widget_get_window(window_));
}

void GtkWebWindow::deliver_event(const std::string& data) {
  send_page_event(web_view(), *policy_, data);
}

int GtkWebWindow::scale() const {
  return std::max(1, gtk_widget_get_scale_factor(window_));
}

void GtkWebWindow::apply(const WindowState& state) {
  wanted_ = state;
  if (state.title != title_) {
    title_ = state.title;
    gtk_window_set_title(as_window(window_), title_.c_str());
  }
  apply_geometry(state);
  apply_visibility(state);
}

void GtkWebWindow::begin_move_drag() {
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(window_));
  GdkDevice* pointer = seat == nullptr ? nullptr : gdk_seat_get_pointer(seat);
  if (pointer == nullptr) return;
  int x = 0;
  int y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  gtk_window_begin_move_drag(as_window(window_), GDK_BUTTON_PRIMARY, x, y, GDK_CURRENT_TIME);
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
      gtk_widget_set_size_request(web_view(), width, height);
    }
    gtk_window_resize(as_window(window_), width, height);
  }
}

void GtkWebWindow::apply_visibility(const WindowState& state) {
  if (!state.visible) {
    cancel_reveal_deadline();
    showing_ = Showing::hidden;
    if (gtk_widget_get_visible(window_)) gtk_widget_hide(window_);
    return;
  }
  if (showing_ == Showing::hidden) return map_for_painting();
  // While the page paints, the rest waits for the reveal, which applies the latest state.
  if (showing_ == Showing::shown) apply_shown_state(state);
}

void GtkWebWindow::apply_shown_state(const WindowState& state) {
  GtkWindow* window = as_window(window_);
  if (state.minimized != minimized_) {
    minimized_ = state.minimized;
    if (minimized_) {
      gtk_window_iconify(window);
    } else {
      gtk_window_deiconify(window);
    }
  }
  // Stamped with the server's time: a window manager refuses an activation older than the
  // user's last input elsewhere, and a request outside any event of ours has no time of its own.
  if (state.focused && !state.minimized && !gtk_window_is_active(window))
    gtk_window_present_with_time(window, gdk_x11_get_server_time(gtk_widget_get_window(window_)));
}

// Under a compositor the window is mapped in full but fully transparent, so that the page draws
// all of it unseen. Without one, one pixel stays on screen: a window with nothing of it visible
// counts as covered, and a covered page does not draw; the rest, uncovered later, shows what the
// page drew once exposed.
void GtkWebWindow::map_for_painting() {
  showing_ = Showing::waiting_for_paint;
  GtkWindow* window = as_window(window_);
  gtk_window_set_focus_on_map(window, FALSE);
  gtk_window_set_decorated(window, FALSE);
  gtk_window_set_skip_taskbar_hint(window, TRUE);
  gtk_window_set_skip_pager_hint(window, TRUE);
  if (screen_is_composited(window_)) {
    gtk_widget_set_opacity(window_, 0.0);
  } else {
    const cairo_rectangle_int_t corner{0, 0, 1, 1};
    const Region pixel(cairo_region_create_rectangle(&corner));
    gtk_widget_shape_combine_region(window_, pixel.get());
  }
  const Region nothing(cairo_region_create());
  gtk_widget_input_shape_combine_region(window_, nothing.get());
  gtk_widget_show_all(window_);
  // A page that painted before draws again at once; a new one reports its first frame itself.
  if (page_ready_) ask_for_painted_frame(web_view());
  arm_reveal_deadline();
}

void GtkWebWindow::reveal() {
  if (showing_ != Showing::waiting_for_paint) return;
  cancel_reveal_deadline();
  showing_ = Showing::shown;
  GtkWindow* window = as_window(window_);
  const WindowOptions& options = wanted_.options;
  gtk_window_set_decorated(window, options.decorations);
  gtk_window_set_skip_taskbar_hint(window, options.skip_taskbar);
  gtk_window_set_skip_pager_hint(window, options.skip_taskbar);
  apply_shape();
  gtk_widget_set_opacity(window_, 1.0);
  gtk_widget_input_shape_combine_region(window_, nullptr);
  apply_shown_state(wanted_);
}

void GtkWebWindow::page_drew(const PageDrawing& drawing) {
  if (drawing.surface && drawing.surface != surface_) {
    surface_ = drawing.surface;
    GdkRGBA color{};
    if (!policy_->transparent && !surface_->color.empty() && gdk_rgba_parse(&color, surface_->color.c_str()))
      webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(web_view()), &color);
    if (showing_ == Showing::shown) apply_shape();
  }
  if (!drawing.painted) return;
  page_ready_ = true;
  reveal();
}

void GtkWebWindow::page_loading(bool finished) {
  page_loaded_ = finished;
  if (!finished) page_ready_ = false;
}

bool GtkWebWindow::cut_to_surface() const {
  return wanted_.options.transparent && surface_ && !screen_is_composited(window_);
}

void GtkWebWindow::apply_shape() {
  if (showing_ != Showing::shown) return;
  if (!cut_to_surface()) {
    gtk_widget_shape_combine_region(window_, nullptr);
    return;
  }
  gtk_widget_shape_combine_region(window_, region_of(surface_rows(*surface_)).get());
}

void GtkWebWindow::arm_reveal_deadline() {
  cancel_reveal_deadline();
  reveal_deadline_ = g_timeout_add(kRevealFallbackMs, on_reveal_deadline, this);
}

void GtkWebWindow::cancel_reveal_deadline() {
  if (reveal_deadline_ != 0) g_source_remove(reveal_deadline_);
  reveal_deadline_ = 0;
}

int GtkWebWindow::on_reveal_deadline(void* self) {
  auto& window = *static_cast<GtkWebWindow*>(self);
  window.reveal_deadline_ = 0;
  // A page still loading may yet paint; it is given the same time again.
  if (window.page_loaded_) {
    window.reveal();
  } else {
    window.arm_reveal_deadline();
  }
  return G_SOURCE_REMOVE;
}

void GtkWebWindow::on_composited_changed(void*, void* self) {
  static_cast<GtkWebWindow*>(self)->apply_shape();
}

int GtkWebWindow::on_delete(GtkWidget*, void*, void* self) {
  auto& window = *static_cast<GtkWebWindow*>(self);
  // The registry decides: its handlers may prevent the close, or it destroys the window.
  if (window.actions_.close_requested) window.actions_.close_requested(window.label_);
  return TRUE;
}

int GtkWebWindow::on_focus_in(GtkWidget*, void*, void* self) {
  auto& window = *static_cast<GtkWebWindow*>(self);
  // The end of a grab gives back a focus that never left.
  if (window.holds_focus_) return FALSE;
  window.holds_focus_ = true;
  if (window.actions_.focus_changed) window.actions_.focus_changed(window.label_, true);
  return FALSE;
}

int GtkWebWindow::on_focus_out(GtkWidget*, void*, void* self) {
  auto& window = *static_cast<GtkWebWindow*>(self);
  // A grab of the keyboard (a global shortcut held down, a menu of the program open) takes the
  // keys for a moment but leaves the input focus where it is: the window keeps it.
  if (window.has_input_focus()) return FALSE;
  window.holds_focus_ = false;
  if (window.actions_.focus_changed) window.actions_.focus_changed(window.label_, false);
  return FALSE;
}

bool GtkWebWindow::has_input_focus() const {
  GdkDisplay* gdk_display = gtk_widget_get_display(window_);
  Display* display = gdk_x11_display_get_xdisplay(gdk_display);
  Window focus = 0;
  int revert_to = 0;
  XGetInputFocus(display, &focus, &revert_to);
  if (focus == native_handle_) return true;
  if (focus == None || focus == PointerRoot) return false;
  // GDK keeps the focus on a child window of the toplevel. The focused window may belong to
  // another program and be gone by now.
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  gdk_x11_display_error_trap_push(gdk_display);
  const bool queried = XQueryTree(display, focus, &root, &parent, &children, &count) != 0;
  gdk_x11_display_error_trap_pop_ignored(gdk_display);
  if (children != nullptr) XFree(children);
  return queried && parent == native_handle_;
}

int GtkWebWindow::on_window_state(GtkWidget*, void* event, void* self) {
  auto& window = *static_cast<GtkWebWindow*>(self);
  const auto* change = static_cast<GdkEventWindowState*>(event);
  if ((change->changed_mask & GDK_WINDOW_STATE_ICONIFIED) == 0) return FALSE;
  const bool minimized = (change->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  if (minimized == window.minimized_) return FALSE;
  window.minimized_ = minimized;
  if (window.actions_.minimized_changed) window.actions_.minimized_changed(window.label_, minimized);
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
