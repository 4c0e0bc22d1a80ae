#include "window_model/window_registry.h"

#include <algorithm>

#include "utils/secure_token.h"
#include "window_model/labels.h"

namespace tavrelo::host {

namespace {

constexpr std::int32_t kCascadeStep = 32;
constexpr std::size_t kCascadeSteps = 10;

Error window_not_found(std::string_view label) {
  return Error("Window not found: " + std::string(label));
}

PhysicalRect rect_of(const WindowState& state) {
  return {state.outer_position, state.inner_size};
}

PhysicalPosition centered_in(const PhysicalRect& area, PhysicalSize size) {
  auto offset = [](std::uint32_t outer, std::uint32_t inner) {
    return outer > inner ? static_cast<std::int32_t>((outer - inner) / 2) : 0;
  };
  return {area.position.x + offset(area.size.width, size.width),
          area.position.y + offset(area.size.height, size.height)};
}

// Room a window manager's frame takes above a decorated window (its title bar), in logical pixels.
constexpr double kFrameAllowance = 40;

std::uint32_t frame_height(const WindowOptions& options, double scale) {
  return options.decorations ? static_cast<std::uint32_t>(kFrameAllowance * scale) : 0u;
}

// A window asked for larger than the screen's work area (a 768-pixel screen with a panel) is made
// to fit it, frame included; never below its minimum size.
PhysicalSize fitted_in(const PhysicalRect& area, PhysicalSize size, const WindowOptions& options,
                       double scale) {
  const std::uint32_t frame = frame_height(options, scale);
  const std::uint32_t room = area.size.height > frame ? area.size.height - frame : area.size.height;
  PhysicalSize fitted{std::min(size.width, area.size.width), std::min(size.height, room)};
  if (options.min_inner_size) {
    const PhysicalSize minimum = to_physical(*options.min_inner_size, scale);
    fitted.width = std::max(fitted.width, minimum.width);
    fitted.height = std::max(fitted.height, minimum.height);
  }
  return fitted;
}

}  // namespace

Status WindowRegistry::create(const WindowOptions& options) {
  if (!is_valid_label(options.label)) return Error("Invalid window label: " + options.label);
  TAVRELO_ASSIGN_OR_RETURN(std::string token, generate_secure_token());
  Events events;
  {
    std::lock_guard guard(mutex_);
    if (windows_.contains(options.label)) {
      return Error("A window with the label \"" + options.label + "\" already exists");
    }
    double scale = monitors_.primary() ? monitors_.primary()->scale_factor : 1.0;
    Window window;
    window.token = std::move(token);
    window.state.options = options;
    window.state.title = options.title;
    window.state.inner_size = to_physical(options.inner_size, scale);
    // Only windows with a title bar: a pop-up keeps the size its content asks for, and its
    // placement decides what to do where it is larger than its monitor.
    if (const auto primary = monitors_.primary(); primary && options.decorations)
      window.state.inner_size = fitted_in(primary->work_area, window.state.inner_size, options, scale);
    window.state.outer_position = initial_position_locked(options, window.state.inner_size);
    ++windows_built_;
    auto [it, inserted] = windows_.emplace(options.label, std::move(window));
    if (options.visible) {
      it->second.state.visible = true;
      if (options.focus) take_focus_locked(it->second, events);
    }
  }
  deliver(options.label, events);
  return {};
}

bool WindowRegistry::exists(std::string_view label) const {
  std::lock_guard guard(mutex_);
  return windows_.find(label) != windows_.end();
}

std::vector<std::string> WindowRegistry::labels() const {
  std::lock_guard guard(mutex_);
  std::vector<std::string> result;
  for (const auto& entry : windows_) result.push_back(entry.first);
  return result;
}

std::optional<WindowState> WindowRegistry::state(std::string_view label) const {
  std::lock_guard guard(mutex_);
  auto it = windows_.find(label);
  if (it == windows_.end()) return std::nullopt;
  return it->second.state;
}

Status WindowRegistry::show(std::string_view label) {
  return modify(label, [](Window& window, Events&) -> Status {
    window.state.visible = true;
    return {};
  });
}

Status WindowRegistry::hide(std::string_view label) {
  return modify(label, [this](Window& window, Events& events) -> Status {
    window.state.visible = false;
    drop_focus_locked(window, events);
    return {};
  });
}

Status WindowRegistry::set_focus(std::string_view label) {
  return modify(label, [this, label](Window& window, Events& events) -> Status {
    if (!window.state.visible || window.state.minimized) {
      return Error("Cannot focus window " + std::string(label) + ": it is not shown");
    }
    take_focus_locked(window, events);
    return {};
  });
}

Status WindowRegistry::minimize(std::string_view label) {
  return modify(label, [this](Window& window, Events& events) -> Status {
    window.state.minimized = true;
    drop_focus_locked(window, events);
    return {};
  });
}

Status WindowRegistry::unminimize(std::string_view label) {
  return modify(label, [](Window& window, Events&) -> Status {
    window.state.minimized = false;
    return {};
  });
}

Status WindowRegistry::maximize(std::string_view label) {
  return modify(label, [this](Window& window, Events&) -> Status {
    if (window.state.maximized) return {};
    std::optional<Monitor> monitor = monitor_of_locked(window.state);
    if (!monitor) monitor = monitors_.primary();
    if (!monitor) return Error("No monitor to maximize the window on");
    window.restored = rect_of(window.state);
    window.state.maximized = true;
    window.state.outer_position = monitor->work_area.position;
    window.state.inner_size = monitor->work_area.size;
    return {};
  });
}

Status WindowRegistry::unmaximize(std::string_view label) {
  return modify(label, [](Window& window, Events&) -> Status {
    if (!window.state.maximized) return {};
    window.state.maximized = false;
    window.state.outer_position = window.restored.position;
    window.state.inner_size = window.restored.size;
    return {};
  });
}

Status WindowRegistry::set_title(std::string_view label, std::string title) {
  return modify(label, [&title](Window& window, Events&) -> Status {
    window.state.title = std::move(title);
    return {};
  });
}

Status WindowRegistry::center(std::string_view label) {
  return modify(label, [this](Window& window, Events&) -> Status {
    std::optional<Monitor> monitor = monitor_of_locked(window.state);
    if (!monitor) monitor = monitors_.primary();
    if (!monitor) return Error("No monitor to centre the window on");
    window.state.outer_position = centered_in(monitor->work_area, window.state.inner_size);
    return {};
  });
}

Status WindowRegistry::set_position(std::string_view label,
                                    std::variant<PhysicalPosition, LogicalPosition> position) {
  return modify(label, [this, &position](Window& window, Events&) -> Status {
    if (const auto* logical = std::get_if<LogicalPosition>(&position)) {
      window.state.outer_position = to_physical(*logical, scale_of_locked(window.state));
    } else {
      window.state.outer_position = std::get<PhysicalPosition>(position);
    }
    return {};
  });
}

Status WindowRegistry::set_size(std::string_view label, std::variant<PhysicalSize, LogicalSize> size) {
  return modify(label, [this, &size](Window& window, Events&) -> Status {
    double scale = scale_of_locked(window.state);
    PhysicalSize physical = std::holds_alternative<LogicalSize>(size)
                                ? to_physical(std::get<LogicalSize>(size), scale)
                                : std::get<PhysicalSize>(size);
    if (const auto& minimum = window.state.options.min_inner_size) {
      PhysicalSize floor = to_physical(*minimum, scale);
      physical.width = std::max(physical.width, floor.width);
      physical.height = std::max(physical.height, floor.height);
    }
    window.state.inner_size = physical;
    return {};
  });
}

Status WindowRegistry::record_desktop_rect(std::string_view label, PhysicalRect rect) {
  return modify(label, [&rect](Window& window, Events&) -> Status {
    window.state.outer_position = rect.position;
    window.state.inner_size = rect.size;
    return {};
  });
}

template <typename T>
Result<T> WindowRegistry::read(std::string_view label, const std::function<T(const Window&)>& reader) const {
  std::lock_guard guard(mutex_);
  auto it = windows_.find(label);
  if (it == windows_.end()) return window_not_found(label);
  return reader(it->second);
}

Status WindowRegistry::hand_over(std::string_view label, const std::vector<std::string>& paths) {
  std::lock_guard guard(mutex_);
  auto it = windows_.find(label);
  if (it == windows_.end()) return window_not_found(label);
  it->second.handed_paths.insert(paths.begin(), paths.end());
  return {};
}

bool WindowRegistry::was_handed_over(std::string_view label, std::string_view path) const {
  std::lock_guard guard(mutex_);
  auto it = windows_.find(label);
  return it != windows_.end() && it->second.handed_paths.contains(path);
}

Status WindowRegistry::start_dragging(std::string_view label) {
  TAVRELO_ASSIGN_OR_RETURN(bool shown, read<bool>(label, [](const Window& window) {
                             return window.state.visible && !window.state.minimized;
                           }));
  if (!shown) return Error("Cannot drag window " + std::string(label) + ": it is not shown");
  drag_listeners_.notify(std::string(label));
  return {};
}

Result<bool> WindowRegistry::is_visible(std::string_view label) const {
  return read<bool>(label, [](const Window& window) { return window.state.visible; });
}

Result<PhysicalPosition> WindowRegistry::outer_position(std::string_view label) const {
  return read<PhysicalPosition>(label, [](const Window& window) { return window.state.outer_position; });
}

Result<PhysicalSize> WindowRegistry::inner_size(std::string_view label) const {
  return read<PhysicalSize>(label, [](const Window& window) { return window.state.inner_size; });
}

Result<double> WindowRegistry::scale_factor(std::string_view label) const {
  return read<double>(label, [this](const Window& window) { return scale_of_locked(window.state); });
}

Result<std::optional<Monitor>> WindowRegistry::current_monitor(std::string_view label) const {
  return read<std::optional<Monitor>>(
      label, [this](const Window& window) { return monitor_of_locked(window.state); });
}

Status WindowRegistry::close(std::string_view label) {
  if (!exists(label)) return window_not_found(label);
  WindowEvent request(std::string(label), WindowEventKind::close_requested);
  handlers_.notify(request);
  if (request.close_prevented()) return {};
  // A handler may already have destroyed the window; closing it then is complete.
  if (!exists(label)) return {};
  return destroy(label);
}

Status WindowRegistry::destroy(std::string_view label) {
  Events events;
  {
    std::lock_guard guard(mutex_);
    auto it = windows_.find(label);
    if (it == windows_.end()) return window_not_found(label);
    drop_focus_locked(it->second, events);
    windows_.erase(it);
    events.emplace_back(std::string(label), WindowEventKind::destroyed);
  }
  deliver(label, events);
  return {};
}

Status WindowRegistry::drag_drop(std::string_view label, DragDrop drop) {
  {
    std::lock_guard guard(mutex_);
    auto it = windows_.find(label);
    if (it == windows_.end()) return window_not_found(label);
    // Recorded before any handler hears of the drop, so the page finds its files readable.
    if (drop.stage == DragDropStage::drop)
      it->second.handed_paths.insert(drop.paths.begin(), drop.paths.end());
  }
  WindowEvent event(std::string(label), std::move(drop));
  handlers_.notify(event);
  return {};
}

void WindowRegistry::clear_focus() {
  Events events;
  {
    std::lock_guard guard(mutex_);
    for (auto& entry : windows_) drop_focus_locked(entry.second, events);
  }
  deliver({}, events);
}

std::optional<std::string> WindowRegistry::focused_label() const {
  std::lock_guard guard(mutex_);
  for (const auto& [label, window] : windows_) {
    if (window.state.focused) return label;
  }
  return std::nullopt;
}

std::optional<std::string> WindowRegistry::token_of(std::string_view label) const {
  std::lock_guard guard(mutex_);
  auto it = windows_.find(label);
  if (it == windows_.end()) return std::nullopt;
  return it->second.token;
}

std::optional<std::string> WindowRegistry::label_for_token(std::string_view token) const {
  std::lock_guard guard(mutex_);
  std::optional<std::string> found;
  // Every window is compared, so the time taken does not tell which one matched.
  for (const auto& [label, window] : windows_) {
    if (secure_tokens_equal(window.token, token)) found = label;
  }
  return found;
}

std::vector<Monitor> WindowRegistry::monitors() const {
  std::lock_guard guard(mutex_);
  return monitors_.all();
}

std::optional<Monitor> WindowRegistry::primary_monitor() const {
  std::lock_guard guard(mutex_);
  return monitors_.primary();
}

void WindowRegistry::set_monitors(std::vector<Monitor> monitors) {
  std::lock_guard guard(mutex_);
  monitors_ = MonitorLayout(std::move(monitors));
}

ListenerId WindowRegistry::add_event_handler(EventHandler handler) {
  return handlers_.add(std::move(handler));
}

void WindowRegistry::remove_event_handler(ListenerId id) {
  handlers_.remove(id);
}

ListenerId WindowRegistry::add_change_listener(ChangeListener listener) {
  return change_listeners_.add(std::move(listener));
}

void WindowRegistry::remove_change_listener(ListenerId id) {
  change_listeners_.remove(id);
}

ListenerId WindowRegistry::add_drag_listener(DragListener listener) {
  return drag_listeners_.add(std::move(listener));
}

void WindowRegistry::remove_drag_listener(ListenerId id) {
  drag_listeners_.remove(id);
}

Status WindowRegistry::modify(std::string_view label, const std::function<Status(Window&, Events&)>& change) {
  Events events;
  {
    std::lock_guard guard(mutex_);
    auto it = windows_.find(label);
    if (it == windows_.end()) return window_not_found(label);
    TAVRELO_TRY(change(it->second, events));
  }
  deliver(label, events);
  return {};
}

void WindowRegistry::take_focus_locked(Window& window, Events& events) {
  if (window.state.focused) return;
  for (auto& entry : windows_) drop_focus_locked(entry.second, events);
  window.state.focused = true;
  events.emplace_back(window.state.options.label, WindowEventKind::focus_changed, true);
}

void WindowRegistry::drop_focus_locked(Window& window, Events& events) {
  if (!window.state.focused) return;
  window.state.focused = false;
  events.emplace_back(window.state.options.label, WindowEventKind::focus_changed, false);
}

std::optional<Monitor> WindowRegistry::monitor_of_locked(const WindowState& state) const {
  return monitors_.for_rect(rect_of(state));
}

double WindowRegistry::scale_of_locked(const WindowState& state) const {
  std::optional<Monitor> monitor = monitor_of_locked(state);
  if (!monitor) monitor = monitors_.primary();
  return monitor ? monitor->scale_factor : 1.0;
}

PhysicalPosition WindowRegistry::initial_position_locked(const WindowOptions& options,
                                                         PhysicalSize size) const {
  std::optional<Monitor> primary = monitors_.primary();
  double scale = primary ? primary->scale_factor : 1.0;
  if (options.position) return to_physical(*options.position, scale);
  if (!primary) return {};
  // The frame is placed where the window is asked to be: it is centred with the window.
  if (options.center)
    return centered_in(primary->work_area, {size.width, size.height + frame_height(options, scale)});
  // Where the system places a window: cascaded from the work area's top-left corner.
  auto step = static_cast<std::int32_t>(windows_built_ % kCascadeSteps) * kCascadeStep;
  return {primary->work_area.position.x + kCascadeStep + step,
          primary->work_area.position.y + kCascadeStep + step};
}

void WindowRegistry::deliver(std::string_view label, Events& events) {
  std::vector<std::string> changed;
  if (!label.empty()) changed.emplace_back(label);
  for (const WindowEvent& event : events) {
    if (std::find(changed.begin(), changed.end(), event.label()) == changed.end())
      changed.push_back(event.label());
  }
  for (const std::string& changed_label : changed) change_listeners_.notify(changed_label);
  for (WindowEvent& event : events) handlers_.notify(event);
}

}  // namespace tavrelo::host
