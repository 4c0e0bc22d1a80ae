#pragma once

#include <string_view>

#include "snippets/snippet_hooks.h"
#include "support/recorded_events.h"
#include "utils/json.h"

namespace tavrelo::testing {

// An event sink that records what the pages would be sent into the test's RecordedEvents.
class RecordingEventSink final : public services::EventSink {
 public:
  explicit RecordingEventSink(RecordedEvents& events) : events_(events) {}
  void emit_all(std::string_view event, const Json& payload) override { events_.record(event, payload); }

 private:
  RecordedEvents& events_;
};

}  // namespace tavrelo::testing
