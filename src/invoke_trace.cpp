#include "invoke_trace.h"

#include "platform/sim/sim_desktop.h"

namespace tavrelo::app {

void TraceEventSink::emit_all(std::string_view event, const Json& payload) {
  const std::string line =
      Json{{"event", event}, {"payload", payload}}.dump(-1, ' ', false, Json::error_handler_t::replace);
  std::lock_guard lock(mutex_);
  out_ << line << '\n';
}

void write_sim_launches(platform::Platform& desktop, std::ostream& out) {
  if (!desktop.sim()) return;
  for (const auto& launch : desktop.sim()->process_launches())
    out << Json{{"launch",
                 {{"program", launch.program}, {"args", launch.args}, {"detached", launch.detached}}}}
               .dump()
        << '\n';
}

}  // namespace tavrelo::app
