#include "fakes/fake_crash_report_server.h"

#include <httplib.h>

#include <cctype>
#include <chrono>
#include <condition_variable>

namespace tavrelo::fakes {

namespace {

constexpr auto kLongestReportHold = std::chrono::seconds(30);

std::string lower_case(std::string text) {
  for (char& letter : text) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return text;
}

}  // namespace

struct FakeCrashReportServer::State {
  mutable std::mutex mutex;
  std::condition_variable stopped;
  bool stopping = false;
  Mode mode = Mode::accept;
  std::vector<RecordedRequest> requests;
};

FakeCrashReportServer::FakeCrashReportServer()
    : server_(std::make_unique<httplib::Server>()), state_(std::make_shared<State>()) {
  server_->Post("/api/updater/crash-report",
                [state = state_](const httplib::Request& request, httplib::Response& response) {
                  std::unique_lock lock(state->mutex);
                  RecordedRequest recorded{request.method, request.path, {}, request.body};
                  for (const auto& [name, value] : request.headers)
                    recorded.headers.emplace(lower_case(name), value);
                  state->requests.push_back(std::move(recorded));
                  switch (state->mode) {
                    case Mode::accept:
                      response.status = 204;
                      break;
                    case Mode::moved:
                      response.status = 301;
                      response.set_header("Location", "http://127.0.0.1:9/elsewhere");
                      break;
                    case Mode::fail:
                      response.status = 500;
                      response.set_content("internal error", "text/plain");
                      break;
                    case Mode::never_answer:
                      state->stopped.wait_for(lock, kLongestReportHold, [&] { return state->stopping; });
                      response.status = 204;
                      break;
                  }
                });
  listener_.emplace(*server_);
}

FakeCrashReportServer::~FakeCrashReportServer() {
  {
    const std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->stopped.notify_all();
  listener_.reset();
}

std::string FakeCrashReportServer::origin() const {
  return listener_->origin();
}

std::string FakeCrashReportServer::endpoint() const {
  return origin() + "/api/updater/crash-report";
}

void FakeCrashReportServer::set_mode(Mode mode) {
  const std::lock_guard lock(state_->mutex);
  state_->mode = mode;
}

std::vector<RecordedRequest> FakeCrashReportServer::requests() const {
  const std::lock_guard lock(state_->mutex);
  return state_->requests;
}

}  // namespace tavrelo::fakes
