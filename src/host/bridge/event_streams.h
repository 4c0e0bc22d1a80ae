#pragma once

#include <httplib.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <set>

#include "host/bridge/event_hub.h"
#include "window_model/window_registry.h"

namespace tavrelo::host {

// `GET /ipc/events`: the window's events as Server-Sent Events. The window token comes in the
// window header or, since a browser's EventSource cannot set headers, in the "wt" query
// parameter. Each event is one message whose data is {"event": name, "payload": value}; a
// comment line is sent at the start and whenever the stream has been quiet for `heartbeat`,
// which also finds streams whose page has gone.
class EventStreams {
 public:
  EventStreams(WindowRegistry& windows, EventHub& events, std::chrono::milliseconds heartbeat);
  ~EventStreams();
  EventStreams(const EventStreams&) = delete;
  EventStreams& operator=(const EventStreams&) = delete;

  void install(httplib::Server& server);
  // Ends every open stream; later requests are refused.
  void stop();

 private:
  void handle(const httplib::Request& request, httplib::Response& response);
  bool track(const std::shared_ptr<EventSubscription>& stream);
  void untrack(const std::shared_ptr<EventSubscription>& stream);

  WindowRegistry& windows_;
  EventHub& events_;
  const std::chrono::milliseconds heartbeat_;
  RealClock transport_clock_;  // keep-alive is a transport matter, not program time
  std::mutex mutex_;
  std::set<std::shared_ptr<EventSubscription>> streams_;
  bool stopping_ = false;
};

// One Server-Sent Events message carrying `event`.
std::string event_stream_message(const PageEvent& event);

}  // namespace tavrelo::host
