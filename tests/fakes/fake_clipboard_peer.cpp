#include "fakes/fake_clipboard_peer.h"

#include <httplib.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tavrelo::fakes {

namespace {

constexpr auto kLongestHold = std::chrono::seconds(30);
constexpr const char* kTokenHeader = "X-Tavrelo-Token";

RecordedRequest record_of(const httplib::Request& request) {
  RecordedRequest recorded{request.method, request.path, {}, request.body};
  for (const auto& [name, value] : request.headers) {
    std::string lower = name;
    for (char& letter : lower) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    recorded.headers.emplace(std::move(lower), value);
  }
  return recorded;
}

void reply_text(httplib::Response& response, int status, const std::string& body) {
  response.status = status;
  response.set_content(body, "text/plain");
}

// One record as the receiving side requires it: an object with the four texts.
bool is_clipboard_record(const FakeJson& value) {
  if (!value.is_object()) return false;
  for (const char* key : {"device_id", "content", "content_type", "created_at"})
    if (!value.contains(key) || !value[key].is_string()) return false;
  return true;
}

}  // namespace

struct FakeClipboardPeer::State {
  mutable std::mutex mutex;
  std::condition_variable stopped;
  bool stopping = false;
  bool holding = false;
  std::string token;
  std::string served_body = "[]";
  std::optional<std::string> redirect_location;
  std::vector<RecordedRequest> requests;
  std::vector<FakeJson> received;

  void handle(const httplib::Request& request, httplib::Response& response) {
    std::unique_lock lock(mutex);
    requests.push_back(record_of(request));
    if (holding) {
      stopped.wait_for(lock, kLongestHold, [&] { return stopping; });
      return reply_text(response, 503, "stopping");
    }
    if (redirect_location) {
      response.status = 307;
      response.set_header("Location", *redirect_location);
      return;
    }
    if (token.empty()) return reply_text(response, 403, "Token not configured");
    if (request.get_header_value(kTokenHeader) != token) return reply_text(response, 401, "Unauthorized");
    if (request.path != "/clipboard") return reply_text(response, 404, "Not found");
    if (request.method == "GET") return response.set_content(served_body, "application/json");
    const FakeJson record = FakeJson::parse(request.body, nullptr, false);
    if (!is_clipboard_record(record)) return reply_text(response, 400, "Invalid request body");
    received.push_back(record);
    reply_text(response, 200, "OK");
  }
};

FakeClipboardPeer::FakeClipboardPeer(std::string token)
    : server_(std::make_unique<httplib::Server>()), state_(std::make_shared<State>()) {
  state_->token = std::move(token);
  const auto handler = [state = state_](const httplib::Request& request, httplib::Response& response) {
    state->handle(request, response);
  };
  server_->Get(".*", handler);
  server_->Post(".*", handler);
  listener_.emplace(*server_);
}

FakeClipboardPeer::~FakeClipboardPeer() {
  {
    const std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->stopped.notify_all();
  listener_.reset();
}

std::string FakeClipboardPeer::origin() const {
  return listener_->origin();
}

void FakeClipboardPeer::serve_entries(const FakeJson& records) {
  serve_raw_body(records.dump());
}

void FakeClipboardPeer::serve_raw_body(std::string body) {
  const std::lock_guard lock(state_->mutex);
  state_->served_body = std::move(body);
}

void FakeClipboardPeer::redirect_to(std::string location) {
  const std::lock_guard lock(state_->mutex);
  state_->redirect_location = std::move(location);
}

void FakeClipboardPeer::hold_answers() {
  const std::lock_guard lock(state_->mutex);
  state_->holding = true;
}

std::vector<RecordedRequest> FakeClipboardPeer::requests() const {
  const std::lock_guard lock(state_->mutex);
  return state_->requests;
}

std::vector<FakeJson> FakeClipboardPeer::received_entries() const {
  const std::lock_guard lock(state_->mutex);
  return state_->received;
}

}  // namespace tavrelo::fakes
