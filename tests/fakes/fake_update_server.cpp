#include "fakes/fake_update_server.h"

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>

namespace tavrelo::fakes {

namespace {
// Small pieces, so that a download reports progress more than once.
constexpr std::size_t kUpdateChunkBytes = 4096;
}  // namespace

struct FakeUpdateServer::State {
  struct Package {
    std::string bytes;
    bool with_content_length = true;
  };

  std::mutex mutex;
  std::optional<std::string> manifest;
  std::map<std::string, Package> packages;
  std::vector<std::string> paths;
};

FakeUpdateServer::FakeUpdateServer()
    : server_(std::make_unique<httplib::Server>()), state_(std::make_shared<State>()) {
  auto state = state_;
  // Recorded before the reply goes out, so a client that has its answer sees its request listed.
  server_->set_pre_routing_handler([state](const httplib::Request& request, httplib::Response&) {
    std::lock_guard guard(state->mutex);
    state->paths.push_back(request.path);
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server_->Get("/api/updater/previous.json", [state](const httplib::Request&, httplib::Response& response) {
    std::lock_guard guard(state->mutex);
    if (!state->manifest) {
      response.status = 204;
      return;
    }
    response.set_content(*state->manifest, "application/json");
  });
  server_->Get(R"(/packages/([^/]+))", [state](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard guard(state->mutex);
    const auto found = state->packages.find(request.matches[1].str());
    if (found == state->packages.end()) {
      response.status = 404;
      return;
    }
    auto bytes = std::make_shared<std::string>(found->second.bytes);
    auto provide = [bytes](std::size_t offset, httplib::DataSink& sink) {
      if (offset >= bytes->size()) {
        sink.done();
        return true;
      }
      return sink.write(bytes->data() + offset, std::min(kUpdateChunkBytes, bytes->size() - offset));
    };
    if (found->second.with_content_length) {
      response.set_content_provider(
          bytes->size(), "application/octet-stream",
          [bytes, provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            return provide(offset, sink);
          });
    } else {
      response.set_chunked_content_provider(
          "application/octet-stream",
          [provide](std::size_t offset, httplib::DataSink& sink) { return provide(offset, sink); });
    }
  });
  listener_.emplace(*server_);
}

FakeUpdateServer::~FakeUpdateServer() {
  listener_.reset();
}

std::string FakeUpdateServer::base_url() const {
  return listener_->origin();
}

void FakeUpdateServer::set_manifest(std::string json) {
  std::lock_guard guard(state_->mutex);
  state_->manifest = std::move(json);
}

void FakeUpdateServer::clear_manifest() {
  std::lock_guard guard(state_->mutex);
  state_->manifest.reset();
}

void FakeUpdateServer::set_package(const std::string& name, std::string bytes, bool with_content_length) {
  std::lock_guard guard(state_->mutex);
  state_->packages[name] = {std::move(bytes), with_content_length};
}

std::vector<std::string> FakeUpdateServer::requested_paths() const {
  std::lock_guard guard(state_->mutex);
  return state_->paths;
}

}  // namespace tavrelo::fakes
