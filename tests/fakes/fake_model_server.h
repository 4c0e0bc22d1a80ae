#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fakes/loopback_listener.h"

namespace httplib {
class Server;
}

namespace tavrelo::fakes {

using FakeJson = nlohmann::ordered_json;

// One request as the fake received it; header names are lower-cased.
struct RecordedRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> headers;
  std::string body;

  FakeJson json() const { return FakeJson::parse(body); }
  std::optional<std::string> header(const std::string& lower_name) const;
};

// A reply that replaces the route's normal behaviour.
struct ScriptedReply {
  int status = 200;
  std::string body;
  // When not empty, the body is sent in these pieces (chunked) instead of `body`.
  std::vector<std::string> chunks;
  bool hang = false;               // after the chunks, send nothing more until the server stops
  bool drop_after_chunks = false;  // after the chunks, close the connection mid-stream
};

// The local model server on an ephemeral 127.0.0.1 port: /api/generate and /api/chat (also as
// NDJSON streams, split into chunks of a chosen size; a request with images gets the vision reply),
// /api/embed (deterministic vectors),
// /api/tags, /api/show, /api/pull (progress lines, chunked the same way; the model is listed
// afterwards), /api/delete, "/" and /api/version. Records
// every request. Under /__fake/ (never recorded) it offers the same scripting over HTTP, for a
// fake that runs as its own program (see fake_model_control.cpp).
class FakeModelServer {
 public:
  FakeModelServer();
  // On 127.0.0.1 at this fixed port; see `listening()`.
  explicit FakeModelServer(int port);
  ~FakeModelServer();
  FakeModelServer(const FakeModelServer&) = delete;
  FakeModelServer& operator=(const FakeModelServer&) = delete;

  std::string base_url() const;
  // False when the port of the fixed-port form was taken.
  bool listening() const;

  // Scripts the next request to `path` (queued, each used once), or every request from now on.
  void script_once(const std::string& path, ScriptedReply reply);
  void script_always(const std::string& path, ScriptedReply reply);

  void set_installed_models(std::vector<FakeJson> models);  // entries of /api/tags
  void set_show_reply(const std::string& model, FakeJson reply);
  void set_generated_pieces(std::vector<std::string> pieces);  // text of generate and chat replies
  void set_stream_chunk_bytes(std::size_t bytes);              // 0: the whole body in one chunk
  // A pull reports one layer of this size and then lists the model with it.
  void set_pull_layer_bytes(std::uint64_t bytes);
  // The text of a generate request that carries images, whatever they show.
  void set_vision_reply(std::string text);
  void set_embedding_dimension(std::size_t dimension);
  void set_embedding(const std::string& text, std::vector<float> vector);
  // Every request to `path` waits this long before it is answered (as a slow download does).
  void set_reply_delay(const std::string& path, std::chrono::milliseconds delay);
  // Requests naming this model answer 404 as the real server does for a missing model.
  void set_missing_model(const std::string& model);

  // Back to the state of a new server: no scripts, models, recorded requests or custom replies.
  void reset();

  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requests_to(const std::string& path) const;

  // The vector the fake returns for a text it has no explicit vector for: unit length, spread
  // over the dimension from a hash of the text.
  static std::vector<float> hashed_embedding(const std::string& text, std::size_t dimension);

 private:
  struct State;
  void install_routes();
  void install_control_routes();

  std::unique_ptr<httplib::Server> server_;
  std::shared_ptr<State> state_;
  // Last: it stops serving before the routes' state goes.
  std::optional<LoopbackListener> listener_;
};

}  // namespace tavrelo::fakes
