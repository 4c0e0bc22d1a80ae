#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fakes/fake_model_server.h"
#include "fakes/loopback_listener.h"

namespace httplib {
class Server;
}

namespace tavrelo::fakes {

// The maker's crash-report endpoint (POST /api/updater/crash-report) on an ephemeral 127.0.0.1
// port. Records every request, then answers as its mode says.
class FakeCrashReportServer {
 public:
  enum class Mode {
    accept,       // 204 No Content
    moved,        // 301 to elsewhere (never to be followed)
    fail,         // 500
    never_answer  // holds the request until the server stops (at most 30 s)
  };

  FakeCrashReportServer();
  ~FakeCrashReportServer();
  FakeCrashReportServer(const FakeCrashReportServer&) = delete;
  FakeCrashReportServer& operator=(const FakeCrashReportServer&) = delete;

  std::string origin() const;    // "http://127.0.0.1:{port}"
  std::string endpoint() const;  // origin + "/api/updater/crash-report"
  void set_mode(Mode mode);
  std::vector<RecordedRequest> requests() const;

 private:
  struct State;
  std::unique_ptr<httplib::Server> server_;
  std::shared_ptr<State> state_;
  // Last: it stops serving before the routes' state goes.
  std::optional<LoopbackListener> listener_;
};

}  // namespace tavrelo::fakes
