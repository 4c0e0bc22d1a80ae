#include "bridge_fixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tavrelo::host::tests {

BridgeFixture::BridgeFixture() {
  for (const char* label : {"main", "magic-menu"}) {
    WindowOptions options;
    options.label = label;
    options.visible = false;
    EXPECT_TRUE(windows.create(options).ok());
  }
}

BridgeFixture::~BridgeFixture() {
  if (server) server->stop();
}

void BridgeFixture::start(PageServerOptions options, const std::function<void(PageServer&)>& prepare) {
  router = std::make_unique<commands::Router>(registry, runtime);
  if (options.data_dir.empty()) options.data_dir = data.path();
  server = std::make_unique<PageServer>(windows, events, *router, std::move(options));
  if (prepare) prepare(*server);
  Status started = server->start();
  ASSERT_TRUE(started.ok()) << started.error_text();
}

httplib::Client BridgeFixture::client() const {
  httplib::Client client("127.0.0.1", server->port());
  client.set_read_timeout(std::chrono::seconds(30));
  client.set_tcp_nodelay(true);
  return client;
}

httplib::Result BridgeFixture::call(std::string_view label, std::string_view command,
                                    const std::string& body) const {
  httplib::Headers headers{{"X-Tavrelo-Window", token(label)}};
  return client().Post(("/ipc/" + std::string(command)).c_str(), headers, body, "application/json");
}

StreamReader::StreamReader(std::uint16_t port, httplib::Headers headers, std::string path)
    : client_("127.0.0.1", port), thread_([this, headers = std::move(headers), path = std::move(path)] {
        auto result = client_.Get(
            path.c_str(), headers,
            [this](const httplib::Response& response) {
              std::lock_guard guard(mutex_);
              status_ = response.status;
              changed_.notify_all();
              return true;
            },
            [this](const char* data, std::size_t length) {
              std::lock_guard guard(mutex_);
              text_.append(data, length);
              changed_.notify_all();
              return true;
            });
        std::lock_guard guard(mutex_);
        if (result && status_ == 0) status_ = result->status;
        if (result) text_ += result->body;
        if (!result && status_ == 0) status_ = -1;
        finished_ = true;
        changed_.notify_all();
      }) {}

StreamReader::~StreamReader() {
  // A stop that comes before the request has connected is lost, so repeat it until it lands.
  std::unique_lock lock(mutex_);
  while (!finished_) {
    lock.unlock();
    client_.stop();
    lock.lock();
    changed_.wait_for(lock, std::chrono::milliseconds(10), [&] { return finished_; });
  }
  lock.unlock();
  thread_.join();
}

bool StreamReader::wait_for(std::string_view needle) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::seconds(10),
                           [&] { return text_.find(needle) != std::string::npos; });
}

std::string StreamReader::text() {
  std::lock_guard guard(mutex_);
  return text_;
}

int StreamReader::status() {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, std::chrono::seconds(10), [&] { return status_ != 0; });
  return status_;
}

}  // namespace tavrelo::host::tests
