#include "fakes/fake_web_services.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <strings.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tavrelo::fakes {

std::optional<std::string> RecordedWebRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  return std::nullopt;
}

std::optional<std::string> RecordedWebRequest::param(const std::string& name) const {
  const auto found = params.find(name);
  if (found == params.end()) return std::nullopt;
  return found->second;
}

struct FakeWebServices::State {
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::map<std::pair<std::string, std::string>, Responder> replies;
  std::vector<RecordedWebRequest> requests;
  bool ending = false;
};

FakeWebServices::FakeWebServices()
    : server_(std::make_unique<httplib::Server>()), state_(std::make_shared<State>()) {
  auto state = state_;
  auto handle = [state](const httplib::Request& request, httplib::Response& response) {
    RecordedWebRequest recorded{request.method, request.path, {}, {}, request.body};
    recorded.target = request.target;
    for (const auto& [name, value] : request.params) recorded.params.emplace(name, value);
    for (const auto& [name, value] : request.headers) recorded.headers.emplace(name, value);
    for (const auto& [name, part] : request.files)
      recorded.form_parts.push_back({part.name, part.filename, part.content_type, part.content});
    std::unique_lock lock(state->mutex);
    state->requests.push_back(recorded);
    state->changed.notify_all();
    const auto found = state->replies.find({request.method, request.path});
    if (found == state->replies.end()) {
      response.status = 404;
      return;
    }
    // Answered outside the lock, so that a responder may wait without holding up other requests.
    const Responder responder = found->second;
    lock.unlock();
    const WebReply reply = responder(recorded);
    lock.lock();
    if (reply.hang) {
      state->changed.wait(lock, [&] { return state->ending; });
      return;
    }
    response.status = reply.status;
    response.set_content(reply.body, reply.content_type);
  };
  server_->Get(".*", handle);
  server_->Post(".*", handle);
  listener_.emplace(*server_);
}

FakeWebServices::~FakeWebServices() {
  {
    std::lock_guard lock(state_->mutex);
    state_->ending = true;
  }
  state_->changed.notify_all();
  listener_.reset();
}

std::string FakeWebServices::base_url() const {
  return listener_->origin();
}

void FakeWebServices::set_reply(const std::string& method, const std::string& path, WebReply reply) {
  set_responder(method, path, [reply](const RecordedWebRequest&) { return reply; });
}

void FakeWebServices::set_responder(const std::string& method, const std::string& path, Responder responder) {
  std::lock_guard lock(state_->mutex);
  state_->replies[{method, path}] = std::move(responder);
}

std::vector<RecordedWebRequest> FakeWebServices::requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests;
}

bool FakeWebServices::wait_for_requests(std::size_t count, int seconds) const {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, std::chrono::seconds(seconds),
                                  [&] { return state_->requests.size() >= count; });
}

std::string duckduckgo_page(const std::vector<FakeDuckDuckGoResult>& results) {
  std::string page =
      "<!DOCTYPE html><html><head><title>results</title></head><body><div id=\"links\" class=\"results\">";
  for (const auto& result : results) {
    page +=
        "<div class=\"result results_links results_links_deep web-result\"><div class=\"links_main\">"
        "<h2 class=\"result__title\"><a rel=\"nofollow\" class=\"result__a\" href=\"" +
        result.href + "\">" + result.title +
        "</a></h2><div class=\"result__extras\"><a class=\"result__url\" href=\"" + result.href +
        "\">link</a></div><a class=\"result__snippet\" href=\"" + result.href + "\">" + result.snippet +
        "</a></div></div>";
  }
  return page + "</div></body></html>";
}

namespace {

std::string lower_hex(const unsigned char* digest, unsigned int length) {
  std::string hex;
  constexpr char kDigits[] = "0123456789abcdef";
  for (unsigned int i = 0; i < length; ++i) {
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0x0f];
  }
  return hex;
}

}  // namespace

std::string hmac_hex(const std::string& key, const std::string& message) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
  return lower_hex(digest, length);
}

std::string sha256_hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  return lower_hex(digest, length);
}

bool carries_signature(const RecordedWebRequest& request, const std::string& key,
                       const std::string& time_header, const std::string& sign_header) {
  const auto time = request.header(time_header);
  const auto sign = request.header(sign_header);
  return time && sign && *sign == hmac_hex(key, *time);
}

FakeWebServices::Responder signed_video_relay(std::string key, std::string items_json) {
  return [key = std::move(key), items_json = std::move(items_json)](const RecordedWebRequest& request) {
    if (!carries_signature(request, key, "X-Tavrelo-YT-Search-Time", "X-Tavrelo-YT-Search-Sign"))
      return WebReply{.status = 401, .body = R"({"error":"bad signature"})"};
    return WebReply{.body = R"({"items":)" + items_json + "}"};
  };
}

}  // namespace tavrelo::fakes
