#pragma once

#include <memory>
#include <mutex>
#include <ostream>
#include <string_view>

#include "platform/platform.h"
#include "snippets/snippet_hooks.h"

// What `tavrelo invoke --trace` shows besides the result: the events the command sent to the
// pages and the programs it started on the simulated desktop, one JSON line each.
namespace tavrelo::app {

class TraceEventSink final : public services::EventSink {
 public:
  explicit TraceEventSink(std::ostream& out) : out_(out) {}
  void emit_all(std::string_view event, const Json& payload) override;

 private:
  std::mutex mutex_;
  std::ostream& out_;
};

// {"launch": {"program", "args", "detached"}} per start, oldest first; nothing off the sim.
void write_sim_launches(platform::Platform& desktop, std::ostream& out);

}  // namespace tavrelo::app
