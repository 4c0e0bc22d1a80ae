#include "lan_transfer/discovery/lan_discovery.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "database/preference_store.h"
#include "lan_transfer/crypto/lan_identity.h"
#include "platform/sim/sim_service_discovery.h"
#include "support/started_storage.h"

namespace tavrelo::lan_transfer {
namespace {

using platform::InterfaceAddress;
using platform::ip_from_text;
using platform::sim::SimRemoteService;

platform::IpAddress ip(std::string_view text) {
  return *ip_from_text(text);
}

SimRemoteService remote(std::string instance, std::vector<std::string_view> addresses,
                        std::vector<std::pair<std::string, std::optional<std::string>>> properties = {
                            {"pubkey", "KEY="}}) {
  SimRemoteService service;
  service.instance_name = std::move(instance);
  service.port = 14200;
  for (std::string_view address : addresses) service.addresses.push_back(ip(address));
  service.properties = std::move(properties);
  return service;
}

class LanDiscoveryTest : public testing::StartedStorageTest {
 protected:
  void SetUp() override {
    StartedStorageTest::SetUp();
    ASSERT_TRUE(database::write_preference("sync_lan_enabled", "true").ok());
    network_->set_interfaces({{ip("192.168.1.2"), ip("255.255.255.0")}});
    set_service_discovery(network_);
  }
  ~LanDiscoveryTest() override {
    reset_lan_discovery();
    set_service_discovery(nullptr);
    lan_identity_slot().clear();
  }

  std::string start() {
    auto key = register_lan_service();
    EXPECT_TRUE(key.ok()) << key.error_text();
    return key.value_or("");
  }

  std::shared_ptr<platform::sim::SimServiceDiscovery> network_ =
      std::make_shared<platform::sim::SimServiceDiscovery>();
};

TEST_F(LanDiscoveryTest, StartsOnceAndAdvertisesTheKey) {
  const std::string key = start();
  EXPECT_EQ(start(), key);
  const auto registrations = network_->registrations();
  ASSERT_EQ(registrations.size(), 1u);
  // Unnamed devices differ by their key's fingerprint.
  const std::string fingerprint = public_key_fingerprint(key).value_or("");
  const std::string name = "TavreloDevice-" + fingerprint.substr(0, 4) + fingerprint.substr(5, 4);
  EXPECT_EQ(name.size(), 22u);
  EXPECT_EQ(registrations[0].instance_name, name);
  EXPECT_EQ(registrations[0].host_name, name + ".local.");
  EXPECT_EQ(registrations[0].port, 14200);
  EXPECT_EQ(registrations[0].properties, (std::vector<std::pair<std::string, std::string>>{{"pubkey", key}}));
  // This device hears itself like any other.
  const auto peers = discovered_lan_peers();
  ASSERT_EQ(peers.size(), 1u);
  EXPECT_EQ(peers[0], (PeerInfo{name, "192.168.1.2", 14200, key, fingerprint, false}));
}

TEST_F(LanDiscoveryTest, ANameAnnouncedWithAnotherKeyIsListedBesideTheFirstAndMarked) {
  X25519Key secret{};
  secret.fill(0x11);
  const std::string genuine = encode_public_key_base64(*LocalLanIdentity::from_secret(secret));
  secret.fill(0x22);
  const std::string impostor = encode_public_key_base64(*LocalLanIdentity::from_secret(secret));
  start();
  network_->add_remote(remote("Laptop", {"192.168.1.7"}, {{"pubkey", genuine}}));
  network_->add_remote(remote("Laptop", {"192.168.1.66"}, {{"pubkey", impostor}}));

  std::map<std::string, PeerInfo> by_key;
  for (const PeerInfo& peer : discovered_lan_peers()) by_key[peer.public_key.value_or("")] = peer;
  EXPECT_EQ(by_key[genuine].ip, "192.168.1.7");
  EXPECT_FALSE(by_key[genuine].key_changed);
  EXPECT_EQ(by_key[impostor].ip, "192.168.1.66");
  EXPECT_TRUE(by_key[impostor].key_changed);
  EXPECT_NE(by_key[genuine].fingerprint, by_key[impostor].fingerprint);

  // Withdrawn and announced again: the name still remembers the key it first came with.
  network_->remove_remote("_localtransfer._tcp.local.", "Laptop");
  network_->add_remote(remote("Laptop", {"192.168.1.66"}, {{"pubkey", impostor}}));
  const auto after = discovered_lan_peers();
  const auto laptop = std::ranges::find(after, std::string("Laptop"), &PeerInfo::instance_name);
  ASSERT_NE(laptop, after.end());
  EXPECT_TRUE(laptop->key_changed);
  EXPECT_EQ(std::ranges::count(after, std::string("Laptop"), &PeerInfo::instance_name), 1);
}

TEST(PublicKeyFingerprintTest, FourGroupsOfTheKeysDigestOrNoneForWhatIsNoKey) {
  // SHA-256 of 32 zero bytes begins 66687aadf862bd77.
  EXPECT_EQ(public_key_fingerprint(std::string(43, 'A') + "="), "6668 7aad f862 bd77");
  for (std::string_view not_a_key : {"", "KEY=", "AAAA", "not base64!"})
    EXPECT_EQ(public_key_fingerprint(not_a_key), std::nullopt) << not_a_key;
}

TEST_F(LanDiscoveryTest, PeersAreListedOnlyOnAnAttachedSubnet) {
  ASSERT_TRUE(database::write_preference("device_name", "Desk").ok());
  start();
  network_->add_remote(remote("Laptop", {"10.0.0.5", "192.168.1.7"}));
  network_->add_remote(remote("Far", {"10.0.0.9", "172.16.0.1"}));
  network_->add_remote(remote("NoKey", {"192.168.1.8"}, {{"other", "x"}}));
  network_->add_remote(remote("Caps", {"192.168.1.9"}, {{"PubKey", "CAPS="}}));
  network_->add_remote(remote("Empty", {"192.168.1.10"}, {{"pubkey", std::nullopt}}));
  network_->add_remote(remote("Laptop", {"192.168.1.70"}));  // a later resolution wins

  std::map<std::string, PeerInfo> by_name;
  for (const PeerInfo& peer : discovered_lan_peers()) by_name[peer.instance_name] = peer;
  EXPECT_EQ(by_name.count("Far"), 0u);
  EXPECT_EQ(by_name["Laptop"].ip, "192.168.1.70");
  EXPECT_EQ(by_name["NoKey"].public_key, std::nullopt);
  EXPECT_EQ(by_name["Caps"].public_key, "CAPS=");
  EXPECT_EQ(by_name["Empty"].public_key, "");
  EXPECT_EQ(by_name.size(), 5u);  // with this device, "Desk"

  network_->remove_remote("_localtransfer._tcp.local.", "Laptop");
  network_->remove_remote("_localtransfer._tcp.local.", "Never");
  for (const PeerInfo& peer : discovered_lan_peers()) EXPECT_NE(peer.instance_name, "Laptop");
}

TEST_F(LanDiscoveryTest, ScopedLinkLocalAddressesAreSkipped) {
  network_->set_interfaces(
      {{ip("fe80::1"), ip("ffff:ffff:ffff:ffff::")}, {ip("10.1.0.1"), ip("255.255.0.0")}});
  start();
  SimRemoteService service = remote("V6", {"fe80::2", "10.1.2.3"});
  service.addresses[0].scope_id = 3;
  network_->add_remote(service);
  network_->add_remote(remote("Unscoped", {"fe80::5"}));
  std::map<std::string, std::string> ips;
  for (const PeerInfo& peer : discovered_lan_peers()) ips[peer.instance_name] = peer.ip;
  EXPECT_EQ(ips["V6"], "10.1.2.3");
  EXPECT_EQ(ips["Unscoped"], "fe80::5");
}

TEST_F(LanDiscoveryTest, StopWithdrawsAndEmptiesAndTheNextStartRegistersAgain) {
  EXPECT_TRUE(stop_lan_discovery().ok());  // before any start: nothing happens
  start();
  network_->add_remote(remote("Laptop", {"192.168.1.7"}));
  ASSERT_TRUE(stop_lan_discovery().ok());
  EXPECT_TRUE(network_->registrations().empty());
  EXPECT_TRUE(discovered_lan_peers().empty());
  network_->add_remote(remote("Later", {"192.168.1.9"}));  // no longer browsing
  EXPECT_TRUE(discovered_lan_peers().empty());
  start();
  EXPECT_EQ(network_->registrations().size(), 1u);
  EXPECT_EQ(discovered_lan_peers().size(), 3u);
}

TEST_F(LanDiscoveryTest, NothingGoesOnTheNetworkWhileSyncIsOff) {
  start();
  ASSERT_TRUE(database::write_preference("sync_lan_enabled", "false").ok());
  const std::string key = start();
  EXPECT_EQ(key.size(), 44u);
  EXPECT_TRUE(network_->registrations().empty());
  EXPECT_TRUE(discovered_lan_peers().empty());
  EXPECT_TRUE(lan_identity_slot().filled());
}

TEST_F(LanDiscoveryTest, FailuresLeaveDiscoveryStartable) {
  ASSERT_TRUE(database::write_preference("device_name", "").ok());
  auto refused = register_lan_service();
  ASSERT_FALSE(refused.ok());
  EXPECT_TRUE(network_->registrations().empty());
  ASSERT_TRUE(database::write_preference("device_name", "Desk").ok());
  start();
  EXPECT_EQ(network_->registrations().size(), 1u);

  set_service_discovery(nullptr);
  reset_lan_discovery();
  auto missing = register_lan_service();
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error_text(), "Service discovery is not available");

  ASSERT_TRUE(database::write_preference("lan_crypto_secret", "abc").ok());
  auto bad_secret = register_lan_service();
  ASSERT_FALSE(bad_secret.ok());
  EXPECT_EQ(bad_secret.error_text(), "Odd number of digits");
}

}  // namespace
}  // namespace tavrelo::lan_transfer
