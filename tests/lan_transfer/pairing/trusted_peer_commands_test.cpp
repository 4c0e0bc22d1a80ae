#include <gtest/gtest.h>

#include "clipboard/peers/peer_address.h"
#include "commands/lan/lan_commands.h"
#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "lan_transfer/pairing/trusted_peers.h"
#include "support/commands_on_storage.h"
#include "utils/threads/runtime.h"

namespace tavrelo::lan_transfer {
namespace {

using namespace std::chrono_literals;

class TrustedPeerCommandsTest : public testing::CommandsOnStorageTest {
 protected:
  TrustedPeerCommandsTest() : CommandsOnStorageTest(commands::register_lan_commands) {}

  void SetUp() override {
    const auto report = database::initialize_storage(data_dir_);
    ASSERT_TRUE(report.database_ready) << report.error.value_or("");
  }

  Json peers() { return ok("net_get_trusted_peers"); }
};

TEST_F(TrustedPeerCommandsTest, PairingAgainRenamesAndKeepsTheFirstTime) {
  EXPECT_EQ(peers(), Json::array());
  clock_->set_wall_time(Clock::WallTime{} + 1'700'000'000s);
  EXPECT_EQ(ok("net_add_trusted_peer", {{"publicKey", "KEY="}, {"name", "Laptop"}, {"ip", "10.0.0.2"}}),
            nullptr);
  clock_->advance(1500ms);
  ok("net_add_trusted_peer", {{"publicKey", "KEY="}, {"name", "Work Laptop"}});

  EXPECT_EQ(
      peers(),
      Json::parse(R"([{"public_key":"KEY=","name":"Work Laptop","ip":null,)"
                  R"("last_seen":"2023-11-14T22:13:21.500+00:00","added_at":"2023-11-14T22:13:20+00:00"}])"));
}

TEST_F(TrustedPeerCommandsTest, KeysAreStoredAndComparedExactly) {
  ok("net_add_trusted_peer", {{"publicKey", "KEY= "}, {"name", ""}});
  ok("net_add_trusted_peer", {{"publicKey", "key="}, {"name", " Desk "}, {"ip", nullptr}});
  EXPECT_EQ(peers().size(), 2u);
  EXPECT_TRUE(require_trusted_peer("KEY= ").ok());
  const Status stranger = require_trusted_peer("KEY=");
  ASSERT_FALSE(stranger.ok());
  EXPECT_EQ(stranger.error_text(), "Peer not trusted");

  EXPECT_EQ(ok("net_remove_trusted_peer", {{"publicKey", "unknown"}}), nullptr);
  ok("net_remove_trusted_peer", {{"publicKey", "KEY= "}});
  const Json left = peers();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]["name"], " Desk ");
}

TEST_F(TrustedPeerCommandsTest, ArgumentsAreCheckedBeforeTheHandler) {
  for (const Json& args : {Json{{"name", "x"}}, Json{{"publicKey", 5}, {"name", "x"}},
                           Json{{"publicKey", "k"}, {"name", "x"}, {"ip", 3}}}) {
    auto result = call("net_add_trusted_peer", args);
    ASSERT_FALSE(result.ok()) << args.dump();
    EXPECT_NE(result.error_text().find("net_add_trusted_peer"), std::string::npos) << result.error_text();
  }
  EXPECT_EQ(peers(), Json::array());
}

TEST_F(TrustedPeerCommandsTest, FailWithoutAnOpenDatabase) {
  database::shared_connection().clear();
  for (const auto& [command, args] :
       {std::pair{"net_get_trusted_peers", Json::object()},
        std::pair{"net_add_trusted_peer", Json{{"publicKey", "k"}, {"name", "n"}}},
        std::pair{"net_remove_trusted_peer", Json{{"publicKey", "k"}}}}) {
    auto result = call(command, args);
    ASSERT_FALSE(result.ok()) << command;
    EXPECT_EQ(result.error_text(), "Database not initialized");
  }
}

TEST_F(TrustedPeerCommandsTest, APushToAPairedDeviceAnswersAtOnceWhateverItsOutcome) {
  ok("net_add_trusted_peer", {{"publicKey", "k"}, {"name", "Desk"}});
  // Nothing listens on port 9 and discovery never ran: the push fails later, in the log only.
  EXPECT_EQ(ok("net_push_p2p_sync", {{"peerIp", "127.0.0.1"}, {"peerPort", 9}, {"peerPubkey", "k"}}),
            nullptr);
  auto out_of_range =
      call("net_push_p2p_sync", {{"peerIp", "127.0.0.1"}, {"peerPort", 70000}, {"peerPubkey", "k"}});
  ASSERT_FALSE(out_of_range.ok());
  EXPECT_NE(out_of_range.error_text().find("peerPort"), std::string::npos) << out_of_range.error_text();
  runtime::process_runtime().wait_idle();
}

TEST_F(TrustedPeerCommandsTest, APushElsewhereThanAPairedDeviceOnAPrivateNetworkIsRefusedAtOnce) {
  ok("net_add_trusted_peer", {{"publicKey", "paired"}, {"name", "Desk"}});
  const std::string not_private(clipboard::kPeerNotOnThePrivateNetwork);
  const struct {
    const char* ip;
    const char* key;
    std::string error;
  } cases[] = {
      {"collector.example", "paired", not_private},
      {"203.0.113.9", "paired", not_private},
      {"127.0.0.1/x?", "paired", not_private},
      {"localhost", "paired", not_private},
      {"192.168.1.20", "sealed-to-anyone", "Peer not trusted"},
  };
  for (const auto& [ip, key, error] : cases) {
    auto result = call("net_push_p2p_sync", {{"peerIp", ip}, {"peerPort", 3030}, {"peerPubkey", key}});
    ASSERT_FALSE(result.ok()) << ip;
    EXPECT_EQ(result.error_text(), error) << ip;
  }
}

TEST_F(TrustedPeerCommandsTest, ServerStatusReportsTheSwitchOnly) {
  EXPECT_EQ(ok("get_lan_server_status"), "disabled");
  for (const auto& [value, status] : {std::pair{"false", "disabled"}, std::pair{"TRUE", "disabled"},
                                      std::pair{"1", "disabled"}, std::pair{"true", "ok"}}) {
    ASSERT_TRUE(database::write_preference("sync_lan_enabled", value).ok());
    EXPECT_EQ(ok("get_lan_server_status"), status) << value;
  }
}

}  // namespace
}  // namespace tavrelo::lan_transfer
