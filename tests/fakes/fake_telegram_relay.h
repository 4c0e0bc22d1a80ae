#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "fakes/fake_web_services.h"

namespace tavrelo::fakes {

// Whether the request carries the relay signature under `key`: "X-Tavrelo-Tele-Proxy-Sign" is the
// HMAC-SHA256 (hex) of the lines "X-Tavrelo-Tele-Proxy-Time", "X-Tavrelo-Tele-Proxy-Nonce", the
// method, the path and query as sent, and the SHA-256 (hex) of the body (multipart bodies, which
// arrive parsed, are taken on the headers' presence alone).
bool carries_relay_signature(const RecordedWebRequest& request, const std::string& key);

// A Bot API relay on 127.0.0.1 for one bot token: it answers only requests that carry the relay
// signature and a nonce it has not seen before (others get 401), records every request, accepts sendMessage
// and sendPhoto, hands out scripted getUpdates replies in order and serves set getFile replies and file
// bodies. With no reply queued, getUpdates waits up to `empty_poll_wait` (real time) for one, as a long poll
// would, then gives the idle reply ({"ok":true,"result":[]} unless set).
class FakeTelegramRelay {
 public:
  FakeTelegramRelay(std::string key, std::string token,
                    std::chrono::milliseconds empty_poll_wait = std::chrono::milliseconds(100));

  std::string base_url() const { return web_.base_url(); }
  // "/bot<token><tail>" and "/file/bot<token>/<file path>".
  std::string bot_path(const std::string& tail) const { return "/bot" + token_ + tail; }
  std::string file_path(const std::string& path) const { return "/file/bot" + token_ + "/" + path; }

  void queue_updates(WebReply reply);
  void queue_updates_json(std::string result_json);  // {"ok":true,"result":<json>}
  void set_idle_updates(WebReply reply);
  // Replaces the answer of a bot method ("/sendMessage", "/sendPhoto", "/getFile") or of a path.
  void set_bot_reply(const std::string& method, const std::string& tail, WebReply reply);
  void set_file(const std::string& path, WebReply reply);
  // getFile for this file id answers {"ok":true,"result":{"file_path":<path>}}; unknown ids
  // answer 400 with {"ok":false}.
  void set_file_lookup(const std::string& file_id, const std::string& path);

  // Scripting over HTTP for the browser tests, which run the fake as a program (never recorded):
  // POST /__fake/updates with a JSON list of updates queues one getUpdates reply;
  // GET /__fake/requests lists what the relay received as {method, path, headers, body, json}.
  void install_control_routes();

  // The relay's own requests, oldest first (the control routes' left out).
  std::vector<RecordedWebRequest> requests() const;
  std::vector<RecordedWebRequest> requests_to(const std::string& tail) const;
  bool wait_for_requests(std::size_t count, int seconds = 10) const {
    return web_.wait_for_requests(count, seconds);
  }

 private:
  struct Script {
    std::mutex mutex;
    std::condition_variable queued;
    std::deque<WebReply> updates;
    WebReply idle{.body = R"({"ok":true,"result":[]})"};
    std::map<std::string, std::string> file_paths;
    std::set<std::string> nonces;
  };

  FakeWebServices::Responder signed_only(FakeWebServices::Responder responder) const;

  std::string key_;
  std::string token_;
  std::shared_ptr<Script> script_ = std::make_shared<Script>();
  FakeWebServices web_;
};

// JSON texts of Bot API updates for scripts.
std::string text_update(unsigned long long update_id, long long chat_id, const std::string& text);
std::string photo_update(unsigned long long update_id, long long chat_id,
                         const std::vector<std::string>& file_ids, const std::string& caption = {});

}  // namespace tavrelo::fakes
