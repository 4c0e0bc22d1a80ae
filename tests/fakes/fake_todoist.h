#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fakes/fake_model_server.h"
#include "fakes/loopback_listener.h"

namespace httplib {
class Server;
}

namespace tavrelo::fakes {

// Todoist's sync endpoint on an ephemeral 127.0.0.1 port: POST "/api/v1/sync" answers the reply
// set by `reply` (at first 200 with "{}"); anything else 404. Records every request.
class FakeTodoist {
 public:
  FakeTodoist();
  ~FakeTodoist();
  FakeTodoist(const FakeTodoist&) = delete;
  FakeTodoist& operator=(const FakeTodoist&) = delete;

  // "http://127.0.0.1:{port}/api/v1", what the program takes as its Todoist API base.
  std::string api_base() const;
  void reply(int status, std::string body);
  std::vector<RecordedRequest> requests() const;

 private:
  struct State;
  std::unique_ptr<httplib::Server> server_;
  std::shared_ptr<State> state_;
  std::optional<LoopbackListener> listener_;
};

}  // namespace tavrelo::fakes
