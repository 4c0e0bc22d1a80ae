#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fakes/loopback_listener.h"

namespace httplib {
class Server;
}

namespace tavrelo::fakes {

// One part of a multipart form.
struct RecordedFormPart {
  std::string name;
  std::string filename;
  std::string content_type;
  std::string content;
};

// What one request carried.
struct RecordedWebRequest {
  std::string method;
  std::string path;
  std::multimap<std::string, std::string> params;  // decoded query (and form body) pairs
  std::multimap<std::string, std::string> headers;
  std::string body;
  std::vector<RecordedFormPart> form_parts;  // of a multipart body, by name
  std::string target;                        // the path and query as sent

  std::optional<std::string> header(const std::string& name) const;
  std::optional<std::string> param(const std::string& name) const;
};

struct WebReply {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  bool hang = false;  // accept the request and never answer (until the fake ends)
};

// Web services on 127.0.0.1 answering set replies by method and path: the search providers
// (POST /html/, POST /search, GET /res/v1/web/search, GET /search) and the video relay
// (GET /search) speak through it. Unset routes answer 404. Every request is recorded before it is
// answered.
class FakeWebServices {
 public:
  FakeWebServices();
  ~FakeWebServices();
  FakeWebServices(const FakeWebServices&) = delete;
  FakeWebServices& operator=(const FakeWebServices&) = delete;

  std::string base_url() const;

  void set_reply(const std::string& method, const std::string& path, WebReply reply);
  // A reply made for each request.
  using Responder = std::function<WebReply(const RecordedWebRequest&)>;
  void set_responder(const std::string& method, const std::string& path, Responder responder);
  std::vector<RecordedWebRequest> requests() const;
  // Waits (in real time, at most `seconds`) until `count` requests have arrived.
  bool wait_for_requests(std::size_t count, int seconds = 10) const;

 private:
  struct State;
  std::unique_ptr<httplib::Server> server_;
  std::shared_ptr<State> state_;
  std::optional<LoopbackListener> listener_;
};

// A DuckDuckGo results page: one container per (title, href, snippet) triple.
struct FakeDuckDuckGoResult {
  std::string title;
  std::string href;
  std::string snippet;
};
std::string duckduckgo_page(const std::vector<FakeDuckDuckGoResult>& results);

// HMAC-SHA256 of `message` under `key`, in lower-case hexadecimal, computed apart from the program's own.
std::string hmac_hex(const std::string& key, const std::string& message);

// SHA-256 of `bytes` in lower-case hexadecimal, computed apart from the program's own.
std::string sha256_hex(const std::string& bytes);

// Whether the request's `sign_header` is the HMAC-SHA256 (hex) of its `time_header` under `key`.
bool carries_signature(const RecordedWebRequest& request, const std::string& key,
                       const std::string& time_header, const std::string& sign_header);

// The video relay's check: a request whose "X-Tavrelo-YT-Search-Sign" is the HMAC-SHA256 (hex) of
// its "X-Tavrelo-YT-Search-Time" under `key` gets `items_json` as {"items": ...}; any other gets 401.
FakeWebServices::Responder signed_video_relay(std::string key, std::string items_json);

}  // namespace tavrelo::fakes
