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

// Another device's LAN server, as far as its "/clipboard" route goes, on an ephemeral 127.0.0.1
// port: every request needs the token in "X-Tavrelo-Token" (none configured: 403 "Token not
// configured"; missing or different: 401 "Unauthorized"); GET answers a JSON array of clipboard
// records, POST takes one record and answers 200 "OK" (400 "Invalid request body" when the body
// is not one); anything else 404 "Not found". Records every request.
class FakeClipboardPeer {
 public:
  // An empty token is a peer whose token is not configured.
  explicit FakeClipboardPeer(std::string token);
  ~FakeClipboardPeer();
  FakeClipboardPeer(const FakeClipboardPeer&) = delete;
  FakeClipboardPeer& operator=(const FakeClipboardPeer&) = delete;

  std::string origin() const;  // "http://127.0.0.1:{port}"

  // What GET "/clipboard" answers: these records (at first none).
  void serve_entries(const FakeJson& records);
  // What GET "/clipboard" answers: these bytes as they are, whether JSON or not.
  void serve_raw_body(std::string body);
  // Every request from now on is answered 307 to `location`, before the token is looked at.
  void redirect_to(std::string location);
  // Every request from now on is held unanswered until the peer is destroyed (at most 30 s).
  void hold_answers();

  std::vector<RecordedRequest> requests() const;
  // The records that POSTs delivered, in order.
  std::vector<FakeJson> received_entries() const;

 private:
  struct State;
  std::unique_ptr<httplib::Server> server_;
  std::shared_ptr<State> state_;
  // Last: it stops serving before the routes' state goes.
  std::optional<LoopbackListener> listener_;
};

}  // namespace tavrelo::fakes
