#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fakes/fake_model_server.h"
#include "fakes/loopback_listener.h"

namespace httplib {
class Server;
}

namespace tavrelo::fakes {

// A scripted answer to one method and path.
struct TodoistReply {
  int status = 200;
  std::string body;
  std::optional<std::string> retry_after;  // the "Retry-After" header
};

// Todoist's REST API on an ephemeral 127.0.0.1 port, under "/api/v1". Without a script it acts as
// Todoist does: POST /sync answers {} (or the reply set by `reply`), GET /projects the projects
// given, POST /tasks creates a task with a fresh id ("t1", "t2" …) and answers it, POST
// /tasks/{id}/close and DELETE /tasks/{id} answer 204; anything else 404. A script for a method and
// path answers instead: queued replies once each, in order, then the standing one, if any.
// Every request is recorded. Under /__fake/ (never recorded) the same scripting is offered over
// HTTP, for the fake running as its own program (see fake_todoist_main.cpp).
class FakeTodoist {
 public:
  FakeTodoist();
  ~FakeTodoist();
  FakeTodoist(const FakeTodoist&) = delete;
  FakeTodoist& operator=(const FakeTodoist&) = delete;

  // "http://127.0.0.1:{port}/api/v1", what the program takes as its Todoist API base.
  std::string api_base() const;
  // "http://127.0.0.1:{port}"
  std::string origin() const;

  // The standing reply of POST /sync.
  void reply(int status, std::string body);
  // `path` below the API base, such as "/tasks" or "/tasks/t1/close".
  void queue_reply(const std::string& method, const std::string& path, TodoistReply reply);
  void set_reply(const std::string& method, const std::string& path, TodoistReply reply);
  void set_projects(FakeJson projects);
  // Back to the start state: no scripts, no projects, no requests.
  void reset();

  std::vector<RecordedRequest> requests() const;
  // Requests to the API (the control routes never count), "METHOD /path" below the API base.
  std::vector<std::string> request_lines() const;

 private:
  struct State;
  void install_control_routes();

  std::unique_ptr<httplib::Server> server_;
  std::shared_ptr<State> state_;
  std::optional<LoopbackListener> listener_;
};

}  // namespace tavrelo::fakes
