#include "lan_transfer/handlers/sync_route.h"

#include <gtest/gtest.h>

#include "lan_transfer/crypto/lan_identity.h"
#include "lan_transfer/handlers/http_reply.h"
#include "lan_transfer/pairing/trusted_peers.h"
#include "lan_transfer/support/raw_connection.h"
#include "lan_transfer/support/served_library.h"
#include "utils/base64.h"

namespace tavrelo::lan_transfer {
namespace {

LocalLanIdentity identity_of(std::uint8_t fill) {
  X25519Key secret{};
  secret.fill(fill);
  return *LocalLanIdentity::from_secret(secret);
}

// Device A pushes to this device (B), whose server runs here.
class SyncRouteTest : public testing::ServedLibraryTest {
 protected:
  void SetUp() override {
    ServedLibraryTest::SetUp();
    lan_identity_slot().store(device_b_);
    ASSERT_TRUE(add_trusted_peer(encode_public_key_base64(device_a_), "A", std::nullopt).ok());
  }
  ~SyncRouteTest() override { lan_identity_slot().clear(); }

  std::string envelope_from(const LocalLanIdentity& sender, const SyncMessage& message,
                            const LocalLanIdentity& sealed_for) const {
    const PayloadKey key = *derive_peer_shared_key(sender, encode_public_key_base64(sealed_for));
    return write_encrypted_sync_payload(
        {encode_public_key_base64(sender),
         base64_encode(*encrypt_lan_payload(key, write_sync_message(message)))});
  }

  // The reply and the log of one POST "/p2p/sync".
  std::pair<std::string, std::string> push(const std::string& body) {
    ::testing::internal::CaptureStderr();
    std::string answer = testing::exchange(
        port(), "POST /p2p/sync HTTP/1.1\r\nX-Tavrelo-Token: tok-0123456789abcdef\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n" + body);
    return {answer, ::testing::internal::GetCapturedStderr()};
  }

  const LocalLanIdentity device_a_ = identity_of(0xa1);
  const LocalLanIdentity device_b_ = identity_of(0xb2);
  const SyncMessage message_{
      {{"g", "Shared", "", 1, false}}, {{"s", "Sig", ";sig", "Regards", "g", 1, false}}, 1000};
};

TEST_F(SyncRouteTest, ATrustedPeersMessageIsMerged) {
  const auto [answer, log] = push(envelope_from(device_a_, message_, device_b_));
  EXPECT_EQ(answer, http_reply(200, "Synced"));
  EXPECT_EQ(cell("snippets", "snippet", "s"), "Regards");
  EXPECT_EQ(cell("groups", "name", "g"), "Shared");
  EXPECT_EQ(log.find("P2P Sync Error"), std::string::npos) << log;
}

TEST_F(SyncRouteTest, EveryRefusalIsOneAnswerAndOneLoggedReason) {
  const LocalLanIdentity stranger = identity_of(0x33);
  std::string not_base64 = envelope_from(device_a_, message_, device_b_);
  not_base64.replace(not_base64.rfind('"') - 4, 1, "*");
  const struct {
    const char* what;
    std::string body;
    std::string reason;
  } cases[] = {
      {"untrusted sender", envelope_from(stranger, message_, device_b_), "P2P Sync Error: Peer not trusted"},
      {"sealed for another device", envelope_from(device_a_, message_, stranger),
       "P2P Sync Error: Decryption/Authentication failed: "},
      {"payload not base64", not_base64, "P2P Sync Error: Invalid base64 payload: "},
  };
  for (const auto& [what, body, reason] : cases) {
    const auto [answer, log] = push(body);
    EXPECT_EQ(answer, http_reply(400, "Sync Failed")) << what;
    EXPECT_NE(log.find(reason), std::string::npos) << what << ": " << log;
  }

  lan_identity_slot().clear();
  const auto [answer, log] = push(envelope_from(device_a_, message_, device_b_));
  EXPECT_EQ(answer, http_reply(400, "Sync Failed"));
  EXPECT_NE(log.find("P2P Sync Error: Local crypto not initialized"), std::string::npos) << log;
  EXPECT_EQ(cell("snippets", "uuid", "s"), "");
}

TEST_F(SyncRouteTest, AMessageIsTakenOnceAndNeverAfterALaterOne) {
  const std::string created = envelope_from(device_a_, message_, device_b_);
  SyncMessage deletion = message_;
  deletion.snippets[0].logical_clock = 2;
  deletion.snippets[0].is_deleted = true;
  deletion.sequence = 1001;
  ASSERT_EQ(push(created).first, http_reply(200, "Synced"));
  ASSERT_EQ(push(envelope_from(device_a_, deletion, device_b_)).first, http_reply(200, "Synced"));

  // Captured on the network and sent again: the deleted snippet stays deleted.
  for (const std::string& replayed : {created, envelope_from(device_a_, deletion, device_b_)}) {
    const auto [answer, log] = push(replayed);
    EXPECT_EQ(answer, http_reply(400, "Sync Failed"));
    EXPECT_NE(log.find("P2P Sync Error: Sync message replayed or out of order"), std::string::npos) << log;
  }
  EXPECT_EQ(cell("snippets", "is_deleted", "s"), "1");

  // Another sender's numbers are its own; a sender that numbers nothing is refused.
  const LocalLanIdentity device_c = identity_of(0xc3);
  ASSERT_TRUE(add_trusted_peer(encode_public_key_base64(device_c), "C", std::nullopt).ok());
  EXPECT_EQ(push(envelope_from(device_c, message_, device_b_)).first, http_reply(200, "Synced"));
  SyncMessage unnumbered = message_;
  unnumbered.sequence.reset();
  const auto [answer, log] = push(envelope_from(device_c, unnumbered, device_b_));
  EXPECT_EQ(answer, http_reply(400, "Sync Failed"));
  EXPECT_NE(log.find("P2P Sync Error: Sync message carries no sequence number"), std::string::npos) << log;
}

TEST_F(SyncRouteTest, AMessageThatIsNotJsonIsLoggedWithoutItsText) {
  const PayloadKey key = *derive_peer_shared_key(device_a_, encode_public_key_base64(device_b_));
  const std::string bad = R"({"groups":[],"snippets":[{"uuid":"s","name":"secret words","keyword":5}]})";
  const auto [answer, log] = push(write_encrypted_sync_payload(
      {encode_public_key_base64(device_a_), base64_encode(*encrypt_lan_payload(key, bad))}));
  EXPECT_EQ(answer, http_reply(400, "Sync Failed"));
  EXPECT_NE(log.find("P2P Sync Error: Invalid JSON inside payload: "), std::string::npos) << log;
  EXPECT_EQ(log.find("secret words"), std::string::npos) << log;
}

}  // namespace
}  // namespace tavrelo::lan_transfer
