#include "platform/x11/selection_reader.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>

namespace tavrelo::platform::x11 {

namespace {

constexpr std::chrono::milliseconds kPollSlice{20};

}  // namespace

Result<std::unique_ptr<SelectionReader>> SelectionReader::open(const std::string& display_name,
                                                               std::shared_ptr<Clock> clock,
                                                               std::chrono::milliseconds timeout) {
  TAVRELO_ASSIGN_OR_RETURN(auto connection, X11Connection::open(display_name, "clipboard reading"));
  Display* display = connection->display();
  const Window window = XCreateSimpleWindow(display, connection->root(), -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(display, window, PropertyChangeMask);
  XSync(display, False);
  return std::make_unique<SelectionReader>(std::move(connection), window, std::move(clock), timeout);
}

SelectionReader::SelectionReader(std::unique_ptr<X11Connection> connection, Window window,
                                 std::shared_ptr<Clock> clock, std::chrono::milliseconds timeout)
    : connection_(std::move(connection)),
      display_(connection_->display()),
      window_(window),
      clock_(std::move(clock)),
      timeout_(timeout),
      clipboard_(connection_->atom("CLIPBOARD")),
      property_(connection_->atom("TAVRELO_SELECTION")) {}

SelectionReader::~SelectionReader() {
  if (connection_->alive()) XDestroyWindow(display_, window_);
}

Window SelectionReader::owner() {
  std::lock_guard guard(mutex_);
  if (!connection_->alive()) return None;
  return XGetSelectionOwner(display_, clipboard_);
}

std::set<std::string> SelectionReader::targets() {
  std::lock_guard guard(mutex_);
  std::set<std::string> names;
  const auto list = convert(connection_->atom("TARGETS"));
  if (!list || list->format != 32) return names;
  for (const unsigned long atom : list->items) names.insert(connection_->atom_name(atom));
  return names;
}

std::optional<Bytes> SelectionReader::read(const std::string& target) {
  std::lock_guard guard(mutex_);
  auto value = convert(connection_->atom(target));
  if (!value || value->format != 8) return std::nullopt;
  return std::move(value->bytes);
}

bool SelectionReader::wait_for(int type, XEvent& event, Clock::SteadyTime deadline) {
  for (;;) {
    if (!connection_->alive()) return false;
    if (XCheckTypedWindowEvent(display_, window_, type, &event)) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock_->steady_now());
    if (left <= std::chrono::milliseconds::zero()) return false;
    pollfd ready{ConnectionNumber(display_), POLLIN, 0};
    ::poll(&ready, 1, static_cast<int>(std::min(left, kPollSlice).count()));
    XEventsQueued(display_, QueuedAfterReading);
  }
}

std::optional<PropertyValue> SelectionReader::convert(Atom target) {
  if (!connection_->alive() || XGetSelectionOwner(display_, clipboard_) == None) return std::nullopt;
  const auto deadline = clock_->steady_now() + timeout_;
  XDeleteProperty(display_, window_, property_);
  // Notices of earlier, abandoned conversions must not answer this one.
  XEvent stale;
  while (XCheckTypedWindowEvent(display_, window_, SelectionNotify, &stale)) {
  }
  XConvertSelection(display_, clipboard_, target, property_, window_, CurrentTime);
  XFlush(display_);
  XEvent event;
  do {
    if (!wait_for(SelectionNotify, event, deadline)) return std::nullopt;
  } while (event.xselection.target != target);
  if (event.xselection.property == None) return std::nullopt;
  auto value = read_property(display_, window_, property_);
  // The owner's own write of the property is no chunk of an increment transfer.
  XEvent written;
  XSync(display_, False);
  while (XCheckTypedWindowEvent(display_, window_, PropertyNotify, &written)) {
  }
  XDeleteProperty(display_, window_, property_);
  XFlush(display_);
  if (value && value->type == connection_->atom("INCR")) {
    auto bytes = read_increments(deadline);
    if (!bytes) return std::nullopt;
    value->type = target;
    value->format = 8;
    value->bytes = std::move(*bytes);
    value->items.clear();
  }
  return value;
}

std::optional<Bytes> SelectionReader::read_increments(Clock::SteadyTime deadline) {
  Bytes all;
  XEvent event;
  for (;;) {
    if (!wait_for(PropertyNotify, event, deadline)) return std::nullopt;
    if (event.xproperty.atom != property_ || event.xproperty.state != PropertyNewValue) continue;
    auto chunk = read_property(display_, window_, property_, true);
    XFlush(display_);
    if (!chunk) return std::nullopt;
    if (chunk->bytes.empty()) return all;
    all.insert(all.end(), chunk->bytes.begin(), chunk->bytes.end());
  }
}

}  // namespace tavrelo::platform::x11
