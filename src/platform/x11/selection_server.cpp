#include "platform/x11/selection_server.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace tavrelo::platform::x11 {

Result<std::unique_ptr<SelectionServer>> SelectionServer::start(const std::string& display_name,
                                                                OwnerChanged on_change) {
  TAVRELO_ASSIGN_OR_RETURN(auto connection, X11Connection::open(display_name, "the clipboard"));
  Display* display = connection->display();
  int event_base = 0;
  int error_base = 0;
  if (!XFixesQueryExtension(display, &event_base, &error_base))
    return Error("The X server lacks the XFIXES extension");
  const Window window = XCreateSimpleWindow(display, connection->root(), -10, -10, 1, 1, 0, 0, 0);
  XStoreName(display, window, "Tavrelo clipboard");
  XFixesSelectSelectionInput(display, window, connection->atom("CLIPBOARD"),
                             XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                 XFixesSelectionClientCloseNotifyMask);
  XSync(display, False);
  return std::make_unique<SelectionServer>(std::move(connection), window, event_base, std::move(on_change));
}

SelectionServer::SelectionServer(std::unique_ptr<X11Connection> connection, Window window,
                                 int xfixes_event_base, OwnerChanged on_change)
    : connection_(std::move(connection)),
      display_(connection_->display()),
      window_(window),
      xfixes_event_base_(xfixes_event_base),
      on_change_(std::move(on_change)),
      clipboard_(connection_->atom("CLIPBOARD")),
      targets_atom_(connection_->atom("TARGETS")),
      incr_atom_(connection_->atom("INCR")),
      wake_fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      thread_([this] { run(); }) {}

SelectionServer::~SelectionServer() {
  if (connection_->alive() && owns()) {
    // Our content leaves with us: the selection becomes empty instead of pointing at a dead window.
    XSetSelectionOwner(display_, clipboard_, None, CurrentTime);
    XFlush(display_);
  }
  stopping_ = true;
  wake_clipboard_thread();
  thread_.join();
  ::close(wake_fd_);
  if (connection_->alive()) {
    XDestroyWindow(display_, window_);
    XSync(display_, False);
  }
}

Status SelectionServer::take_ownership(std::map<std::string, Bytes> targets) {
  if (!connection_->alive()) return Error("The connection to the X server is lost");
  {
    std::lock_guard guard(mutex_);
    served_.clear();
    data_served_ = false;
    for (auto& [name, data] : targets)
      served_[connection_->atom(name)] = std::make_shared<const Bytes>(std::move(data));
  }
  XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
  const bool granted = XGetSelectionOwner(display_, clipboard_) == window_;
  wake_clipboard_thread();
  if (!granted) return Error("The X server refused the clipboard ownership");
  return {};
}

bool SelectionServer::owns() {
  if (!connection_->alive()) return false;
  const bool ours = XGetSelectionOwner(display_, clipboard_) == window_;
  wake_clipboard_thread();
  return ours;
}

void SelectionServer::wake_clipboard_thread() {
  // A round trip made on another thread reads whatever events arrived meanwhile into Xlib's
  // queue, where the clipboard thread's poll on the socket cannot see them: a request for our
  // content would wait unanswered until the next unrelated event. On the clipboard thread itself
  // it only costs one more turn of its loop.
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(wake_fd_, &one, sizeof(one));
}

void SelectionServer::run() {
  std::array<pollfd, 2> fds{pollfd{ConnectionNumber(display_), POLLIN, 0}, pollfd{wake_fd_, POLLIN, 0}};
  while (!stopping_ && connection_->alive()) {
    while (XPending(display_) > 0 && connection_->alive()) {
      XEvent event;
      XNextEvent(display_, &event);
      handle(event);
    }
    if (stopping_ || !connection_->alive()) break;
    if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
    if (fds[1].revents & POLLIN) {
      std::uint64_t wakes = 0;
      [[maybe_unused]] const auto read = ::read(wake_fd_, &wakes, sizeof(wakes));
    }
  }
}

void SelectionServer::handle(XEvent& event) {
  if (event.type == xfixes_event_base_ + XFixesSelectionNotify) {
    const auto& notice = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
    if (notice.selection != clipboard_) return;
    if (notice.subtype != XFixesSetSelectionOwnerNotify)
      on_change_(OwnerChange::gone);
    else
      on_change_(notice.owner == window_ ? OwnerChange::ours : OwnerChange::other);
    return;
  }
  switch (event.type) {
    case SelectionRequest:
      serve(event.xselectionrequest);
      break;
    case SelectionClear:
      // A newer ownership of ours may already stand when the notice of an older loss arrives.
      if (event.xselectionclear.selection == clipboard_ && !owns()) {
        std::lock_guard guard(mutex_);
        served_.clear();
      }
      break;
    case PropertyNotify:
      if (event.xproperty.state == PropertyDelete) continue_transfer(event.xproperty);
      break;
    case DestroyNotify:
      std::erase_if(transfers_, [&](const Transfer& transfer) {
        return transfer.requestor == event.xdestroywindow.window;
      });
      break;
    default:
      break;
  }
}

Atom SelectionServer::answer(const XSelectionRequestEvent& request, Atom property) {
  if (request.target == targets_atom_) {
    std::vector<Atom> offered{targets_atom_};
    {
      std::lock_guard guard(mutex_);
      for (const auto& [target, data] : served_) offered.push_back(target);
    }
    XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(offered.data()), static_cast<int>(offered.size()));
    return property;
  }
  std::shared_ptr<const Bytes> data;
  {
    std::lock_guard guard(mutex_);
    const auto found = served_.find(request.target);
    if (found == served_.end()) return None;
    data = found->second;
  }
  if (data->size() <= kIncrementSize) {
    XChangeProperty(display_, request.requestor, property, request.target, 8, PropModeReplace, data->data(),
                    static_cast<int>(data->size()));
    return property;
  }
  // The requestor deletes the INCR property to ask for each chunk; the empty chunk ends it.
  // Structure changes too: a requestor that goes away mid-transfer must not leave it behind.
  XSelectInput(display_, request.requestor, PropertyChangeMask | StructureNotifyMask);
  const long size = static_cast<long>(data->size());
  XChangeProperty(display_, request.requestor, property, incr_atom_, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&size), 1);
  transfers_.push_back({request.requestor, property, request.target, std::move(data), 0});
  return property;
}

void SelectionServer::serve(const XSelectionRequestEvent& request) {
  // Old clients leave the property unset and mean the target's name.
  const Atom property = request.property == None ? request.target : request.property;
  ErrorTrap trap(display_);
  const bool ours = request.selection == clipboard_ && XGetSelectionOwner(display_, clipboard_) == window_;
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property = ours ? answer(request, property) : None;
  XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
  trap.sync();  // a requestor that vanished meanwhile is no failure of ours
  if (reply.xselection.property == None || request.target == targets_atom_) return;
  {
    std::lock_guard guard(mutex_);
    data_served_ = true;
  }
  data_served_changed_.notify_all();
}

bool SelectionServer::wait_data_served(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return data_served_changed_.wait_for(lock, timeout, [this] { return data_served_; });
}

void SelectionServer::continue_transfer(const XPropertyEvent& event) {
  const auto found = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& transfer) {
    return transfer.requestor == event.window && transfer.property == event.atom;
  });
  if (found == transfers_.end()) return;
  const std::size_t chunk = std::min(kIncrementSize, found->data->size() - found->offset);
  ErrorTrap trap(display_);
  XChangeProperty(display_, found->requestor, found->property, found->type, 8, PropModeReplace,
                  found->data->data() + found->offset, static_cast<int>(chunk));
  found->offset += chunk;
  const bool finished = chunk == 0;
  const Window requestor = found->requestor;
  if (trap.sync() != 0 || finished) transfers_.erase(found);
  const bool still_sending = std::any_of(transfers_.begin(), transfers_.end(), [&](const Transfer& transfer) {
    return transfer.requestor == requestor;
  });
  if (finished && !still_sending) XSelectInput(display_, requestor, NoEventMask);
}

}  // namespace tavrelo::platform::x11
