#include "fakes/fake_installer_server.h"

#include <httplib.h>

#include <algorithm>

namespace tavrelo::fakes {

namespace {
constexpr std::size_t kInstallerChunkBytes = 1024;
}  // namespace

struct FakeInstallerServer::State {
  mutable std::mutex mutex;
  int status = 404;
  std::string bytes;
  bool drop_halfway = false;
  int downloads = 0;
};

FakeInstallerServer::FakeInstallerServer()
    : server_(std::make_unique<httplib::Server>()), state_(std::make_shared<State>()) {
  auto state = state_;
  server_->Get("/download/OllamaSetup.exe", [state](const httplib::Request&, httplib::Response& response) {
    std::lock_guard guard(state->mutex);
    ++state->downloads;
    response.status = state->status;
    auto bytes = std::make_shared<std::string>(state->bytes);
    const std::size_t stop_at = state->drop_halfway ? bytes->size() / 2 : bytes->size();
    response.set_chunked_content_provider(
        "application/octet-stream", [bytes, stop_at](std::size_t offset, httplib::DataSink& sink) {
          if (offset >= stop_at) {
            if (stop_at < bytes->size()) return false;  // cut the connection
            sink.done();
            return true;
          }
          return sink.write(bytes->data() + offset, std::min(kInstallerChunkBytes, stop_at - offset));
        });
  });
  listener_.emplace(*server_);
}

FakeInstallerServer::~FakeInstallerServer() {
  listener_.reset();
}

std::string FakeInstallerServer::installer_url() const {
  return listener_->origin() + "/download/OllamaSetup.exe";
}

void FakeInstallerServer::set_installer(int status, std::string bytes, bool drop_halfway) {
  std::lock_guard guard(state_->mutex);
  state_->status = status;
  state_->bytes = std::move(bytes);
  state_->drop_halfway = drop_halfway;
}

int FakeInstallerServer::downloads() const {
  std::lock_guard guard(state_->mutex);
  return state_->downloads;
}

}  // namespace tavrelo::fakes
