#include "fakes/fake_todoist.h"

#include <httplib.h>

#include <cctype>
#include <mutex>

namespace tavrelo::fakes {

struct FakeTodoist::State {
  mutable std::mutex mutex;
  int status = 200;
  std::string body = "{}";
  std::vector<RecordedRequest> requests;
};

FakeTodoist::FakeTodoist() : server_(std::make_unique<httplib::Server>()), state_(std::make_shared<State>()) {
  server_->Post(".*", [state = state_](const httplib::Request& request, httplib::Response& response) {
    const std::lock_guard lock(state->mutex);
    RecordedRequest recorded{request.method, request.path, {}, request.body};
    for (const auto& [name, value] : request.headers) {
      std::string lower = name;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      recorded.headers.emplace(std::move(lower), value);
    }
    state->requests.push_back(std::move(recorded));
    if (request.path != "/api/v1/sync") {
      response.status = 404;
      return;
    }
    response.status = state->status;
    response.set_content(state->body, "application/json");
  });
  listener_.emplace(*server_);
}

FakeTodoist::~FakeTodoist() { listener_.reset(); }

std::string FakeTodoist::api_base() const { return listener_->origin() + "/api/v1"; }

void FakeTodoist::reply(int status, std::string body) {
  const std::lock_guard lock(state_->mutex);
  state_->status = status;
  state_->body = std::move(body);
}

std::vector<RecordedRequest> FakeTodoist::requests() const {
  const std::lock_guard lock(state_->mutex);
  return state_->requests;
}

}  // namespace tavrelo::fakes
