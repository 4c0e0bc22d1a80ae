#include "host/bridge/event_streams.h"

#include "host/server/http_reply.h"
#include "utils/log.h"

namespace tavrelo::host {

namespace {

constexpr std::string_view kEventStreamsLogTarget = "tavrelo::host::events";
constexpr std::string_view kOpening = ": connected\n\n";
constexpr std::string_view kHeartbeat = ": keep-alive\n\n";

bool write_text(httplib::DataSink& sink, std::string_view text) {
  return sink.write(text.data(), text.size());
}

}  // namespace

std::string event_stream_message(const PageEvent& event) {
  // JSON text holds no raw line breaks, so one "data:" line carries the whole message.
  return "data: " + page_event_data(event) + "\n\n";
}

EventStreams::EventStreams(WindowRegistry& windows, EventHub& events, std::chrono::milliseconds heartbeat)
    : windows_(windows), events_(events), heartbeat_(heartbeat) {}

EventStreams::~EventStreams() {
  stop();
}

void EventStreams::install(httplib::Server& server) {
  server.Get("/ipc/events", [this](const httplib::Request& request, httplib::Response& response) {
    handle(request, response);
  });
}

void EventStreams::stop() {
  std::set<std::shared_ptr<EventSubscription>> closing;
  {
    std::lock_guard guard(mutex_);
    stopping_ = true;
    closing.swap(streams_);
  }
  for (const auto& stream : closing) events_.unsubscribe(stream);
}

void EventStreams::handle(const httplib::Request& request, httplib::Response& response) {
  std::optional<std::string> label = http::window_label_of(request, windows_, true);
  if (!label) {
    log::warn(kEventStreamsLogTarget, "[BRIDGE] Refused an event stream without a valid window token");
    return http::reply_error(response, http::status::kUnauthorized, http::kNoWindowToken);
  }
  std::shared_ptr<EventSubscription> stream = events_.subscribe(*label);
  if (!track(stream)) {
    events_.unsubscribe(stream);
    return http::reply_error(response, http::status::kUnavailable, "The program is shutting down");
  }
  response.set_header("Cache-Control", "no-store");
  auto opened = std::make_shared<bool>(false);
  response.set_chunked_content_provider(
      "text/event-stream",
      [this, stream, opened](std::size_t, httplib::DataSink& sink) {
        if (!*opened) {
          *opened = true;
          return write_text(sink, kOpening);
        }
        std::optional<PageEvent> event = stream->next(transport_clock_, heartbeat_);
        if (event) return write_text(sink, event_stream_message(*event));
        if (stream->closed()) {
          sink.done();
          return true;
        }
        return write_text(sink, kHeartbeat);
      },
      [this, stream](bool) { untrack(stream); });
}

bool EventStreams::track(const std::shared_ptr<EventSubscription>& stream) {
  std::lock_guard guard(mutex_);
  if (stopping_) return false;
  streams_.insert(stream);
  return true;
}

void EventStreams::untrack(const std::shared_ptr<EventSubscription>& stream) {
  {
    std::lock_guard guard(mutex_);
    streams_.erase(stream);
  }
  events_.unsubscribe(stream);
}

}  // namespace tavrelo::host
