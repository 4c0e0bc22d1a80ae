#pragma once

#include <memory>
#include <string_view>
#include <thread>

#include "database/preference_store.h"
#include "lan_transfer/server/lan_server.h"
#include "lan_transfer/support/library_fixture.h"

namespace tavrelo::lan_transfer::testing {

inline constexpr std::string_view kLanToken = "tok-0123456789abcdef";

// A library on started storage served by a LAN server on an ephemeral loopback port, with LAN
// sync switched on and the token kLanToken.
class ServedLibraryTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    ASSERT_TRUE(database::write_preference("sync_lan_enabled", "true").ok());
    ASSERT_TRUE(database::write_preference("sync_lan_token", std::string(kLanToken)).ok());
    serve_with(short_deadline_settings());
  }
  void TearDown() override { stop_serving(); }

  static LanServerSettings short_deadline_settings() {
    LanServerSettings settings;
    settings.bind_address = "127.0.0.1:0";
    settings.workers = 2;
    settings.read_deadline = std::chrono::milliseconds(400);
    // Tables of requests send many wrong tokens from one address; the lockout has its own test.
    settings.token_failures.free_failures = 1000;
    return settings;
  }

  // Replaces the running server with one of these settings.
  void serve_with(const LanServerSettings& settings) {
    stop_serving();
    auto bound = LanServer::bind(settings);
    ASSERT_TRUE(bound.ok()) << bound.error_text();
    server_ = std::move(bound).value();
    serving_ = std::thread([this] { server_->serve(); });
  }

  void stop_serving() {
    if (server_) server_->stop();
    if (serving_.joinable()) serving_.join();
    server_.reset();
  }

  std::uint16_t port() const { return server_->port(); }

  std::unique_ptr<LanServer> server_;
  std::thread serving_;
};

}  // namespace tavrelo::lan_transfer::testing
