#include "lan_transfer/server/port_binding.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <random>
#include <thread>

#include "database/preference_store.h"
#include "lan_transfer/crypto/identity_store.h"
#include "lan_transfer/handlers/http_reply.h"
#include "lan_transfer/server/lan_server_thread.h"
#include "lan_transfer/support/library_fixture.h"
#include "lan_transfer/support/raw_connection.h"

namespace tavrelo::lan_transfer {
namespace {

// Listening sockets on 127.0.0.1 that keep ports busy for a test.
class HeldPorts {
 public:
  // Ports first .. first + count - 1, or none held when one of them is busy already.
  bool hold(int first, int count) {
    sockets_.clear();
    for (int port = first; port < first + count; ++port) {
      UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<std::uint16_t>(port));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::bind(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
          ::listen(socket.get(), 1) != 0) {
        sockets_.clear();
        return false;
      }
      sockets_.push_back(std::move(socket));
    }
    return true;
  }
  // Some run of `count` free ports; its first port.
  int hold_somewhere(int count) {
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 50; ++attempt) {
      const int first = std::uniform_int_distribution<int>(20'000, 60'000)(random);
      if (hold(first, count)) return first;
    }
    ADD_FAILURE() << "no run of " << count << " free ports";
    return 0;
  }
  void release_first() { sockets_.erase(sockets_.begin()); }

 private:
  std::vector<UniqueFd> sockets_;
};

TEST(PortBindingTest, ThePortPreferenceFallsBackTo3030) {
  const std::pair<std::optional<std::string>, std::uint16_t> cases[] = {
      {std::nullopt, 3030}, {"", 3030},   {"4000", 4000}, {"+4000", 4000}, {"65535", 65535},
      {"65536", 3030},      {"-1", 3030}, {"40 ", 3030},  {"x1", 3030},    {"0", 0},
  };
  for (const auto& [stored, port] : cases)
    EXPECT_EQ(first_sync_port(stored), port) << stored.value_or("<none>");
  EXPECT_EQ(sync_bind_address(std::nullopt), "0.0.0.0");
  EXPECT_EQ(sync_bind_address(""), "0.0.0.0");
  EXPECT_EQ(sync_bind_address("127.0.0.1"), "127.0.0.1");
}

TEST(PortBindingTest, TakesTheFirstFreeOfTenPorts) {
  HeldPorts held;
  const int first = held.hold_somewhere(11);
  held.release_first();  // first free, the ten above busy
  auto bound = bind_sync_port(static_cast<std::uint16_t>(first), "127.0.0.1");
  ASSERT_TRUE(bound.ok()) << bound.error_text();
  EXPECT_EQ(bound->port, first);
  bound = bind_sync_port(static_cast<std::uint16_t>(first + 1), "127.0.0.1");
  ASSERT_FALSE(bound.ok());  // first + 1 .. first + 10: all ten busy
  EXPECT_NE(bound.error_text().find("os error 98"), std::string::npos) << bound.error_text();
}

TEST(PortBindingTest, NeverGoesPast65535) {
  HeldPorts held;
  if (!held.hold(65530, 6)) GTEST_SKIP() << "ports 65530 to 65535 are in use on this machine";
  auto bound = bind_sync_port(65530, "127.0.0.1");
  EXPECT_FALSE(bound.ok()) << "bound " << bound->port;
}

TEST(PortBindingTest, AnAddressWithAPortIsTriedAlone) {
  HeldPorts held;
  const int first = held.hold_somewhere(1);
  EXPECT_FALSE(bind_sync_port(3030, "127.0.0.1:" + std::to_string(first)).ok());
  auto whole = bind_sync_port(3030, "127.0.0.1:0");
  ASSERT_TRUE(whole.ok()) << whole.error_text();
  EXPECT_NE(whole->port, 0);
  EXPECT_FALSE(bind_sync_port(3030, "not an address:1").ok());
  EXPECT_FALSE(bind_sync_port(3030, "::1").ok());
}

class LanServerThreadTest : public testing::LibraryTest {
 protected:
  ~LanServerThreadTest() override { lan_identity_slot().clear(); }

  void prefer_port(int first) {
    ASSERT_TRUE(database::write_preference("sync_lan_port", std::to_string(first)).ok());
    ASSERT_TRUE(database::write_preference("sync_lan_bind", "127.0.0.1").ok());
  }
};

TEST_F(LanServerThreadTest, AllTenPortsBusyTellsThePagesAndEndsTheThread) {
  HeldPorts held;
  prefer_port(held.hold_somewhere(10));
  ::testing::internal::CaptureStderr();
  std::jthread thread(run_lan_server);
  thread.join();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Failed to bind to any sync port. Firewall blocking?"), std::string::npos) << log;
  const auto errors = events_.payloads_of("tavrelo:firewall-error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].get<std::string>().find("Address already in use"), std::string::npos) << errors[0];
  EXPECT_EQ(database::read_preference("active_sync_port")->value_or("none"), "none");
}

TEST_F(LanServerThreadTest, ServesOnTheNextFreePortWithTheStoredIdentity) {
  HeldPorts held;
  const int first = held.hold_somewhere(2);
  prefer_port(first);
  ASSERT_TRUE(load_or_create_lan_identity().ok());
  lan_identity_slot().clear();
  ASSERT_TRUE(database::write_preference("sync_lan_enabled", "true").ok());
  ASSERT_TRUE(database::write_preference("sync_lan_token", "tok-0123456789abcdef").ok());

  std::jthread thread(run_lan_server);
  std::optional<std::string> active;
  for (int i = 0; i < 200 && !active; ++i) {
    active = database::read_preference("active_sync_port").value_or(std::nullopt);
    if (!active) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(active, std::to_string(first + 2));
  EXPECT_EQ(testing::exchange(static_cast<std::uint16_t>(first + 2),
                              "GET /ping HTTP/1.1\r\nX-Tavrelo-Token: tok-0123456789abcdef\r\n\r\n"),
            http_reply(200, "pong"));
  EXPECT_TRUE(lan_identity_slot().filled());
  thread.request_stop();
}

}  // namespace
}  // namespace tavrelo::lan_transfer
