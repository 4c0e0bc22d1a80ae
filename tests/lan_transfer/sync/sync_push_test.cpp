#include "lan_transfer/sync/sync_push.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <mutex>
#include <optional>

#include "clipboard/peers/peer_address.h"
#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "fakes/loopback_listener.h"
#include "lan_transfer/crypto/identity_store.h"
#include "lan_transfer/pairing/trusted_peers.h"
#include "lan_transfer/support/library_fixture.h"
#include "utils/base64.h"
#include "utils/threads/runtime.h"

namespace tavrelo::lan_transfer {
namespace {

using namespace std::chrono_literals;

// The receiving device as far as the push can tell: records each POST and answers a set status.
class RecordingPeer {
 public:
  RecordingPeer() {
    server_.Post("/p2p/sync", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      last_body_ = request.body;
      last_token_ = request.has_header("X-Tavrelo-Token")
                        ? std::optional(request.get_header_value("X-Tavrelo-Token"))
                        : std::nullopt;
      last_content_type_ = request.get_header_value("Content-Type");
      ++posts_;
      response.status = status_.load();
      if (response.status == 307) response.set_header("Location", "http://127.0.0.1:9/elsewhere");
      response.set_content("body text", "text/plain");
    });
    listener_.emplace(server_);
  }

  PushTarget target(std::string public_key) const {
    return {"127.0.0.1", static_cast<std::uint16_t>(listener_->port()), std::move(public_key)};
  }
  void answer(int status) { status_ = status; }
  int posts() const {
    std::lock_guard lock(mutex_);
    return posts_;
  }
  std::string body() const {
    std::lock_guard lock(mutex_);
    return last_body_;
  }
  std::optional<std::string> token() const {
    std::lock_guard lock(mutex_);
    return last_token_;
  }
  std::string content_type() const {
    std::lock_guard lock(mutex_);
    return last_content_type_;
  }

 private:
  httplib::Server server_;
  mutable std::mutex mutex_;
  std::string last_body_;
  std::optional<std::string> last_token_;
  std::string last_content_type_;
  int posts_ = 0;
  std::atomic<int> status_{200};
  std::optional<fakes::LoopbackListener> listener_;  // last: stops serving first
};

LocalLanIdentity peer_identity() {
  X25519Key secret{};
  secret.fill(0x42);
  return *LocalLanIdentity::from_secret(secret);
}

class SyncPushTest : public testing::LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    auto key = load_or_create_lan_identity();
    ASSERT_TRUE(key.ok()) << key.error_text();
    own_key_ = *key;
    ASSERT_TRUE(database::write_preference("sync_lan_token", "tok").ok());
    ASSERT_TRUE(add_trusted_peer(peer_key_, "peer", std::nullopt).ok());
  }
  ~SyncPushTest() override { lan_identity_slot().clear(); }

  // The message the peer received, opened as the peer opens it.
  SyncMessage received() const {
    auto envelope = parse_encrypted_sync_payload(peer_.body());
    EXPECT_TRUE(envelope.ok()) << envelope.error_text();
    if (!envelope.ok()) return {};
    EXPECT_EQ(envelope->sender_public_key, own_key_);
    auto key = derive_peer_shared_key(peer_identity(), envelope->sender_public_key);
    auto sealed = base64_decode(envelope->payload_b64);
    auto plain = decrypt_lan_payload(*key, *sealed);
    EXPECT_TRUE(plain.ok()) << plain.error_text();
    auto message = parse_sync_message(std::string(plain->begin(), plain->end()));
    EXPECT_TRUE(message.ok()) << message.error_text();
    return message.ok() ? *message : SyncMessage{};
  }

  const std::string peer_key_ = encode_public_key_base64(peer_identity());
  std::string own_key_;
  RecordingPeer peer_;
};

TEST_F(SyncPushTest, SendsTheSyncedGroupsAndTheirSnippetsSealedForThePeer) {
  add_group("g-sync", 4, true);
  add_group("g-null-description", 1, true, "NULL");
  add_group("g-local", 1, false);
  add_snippet("s-sync", "k1", "g-sync", 3, 2);
  add_snippet("s-of-null", "k2", "g-null-description", 1);
  add_snippet("s-local", "k3", "g-local", 1);
  add_snippet("s-ungrouped", "k4", "", 1);

  ASSERT_TRUE(push_sync_to_peer(peer_.target(peer_key_)).ok());
  EXPECT_EQ(peer_.token(), "tok");
  EXPECT_EQ(peer_.content_type(), "application/json");
  const SyncMessage first = received();
  EXPECT_EQ(first.groups, (std::vector<SyncGroup>{{"g-sync", "local g-sync", "d", 4, false}}));
  EXPECT_EQ(first.snippets,
            (std::vector<SyncSnippet>{{"s-sync", "n", "k1", "text s-sync", "g-sync", 3, true}}));
  // Every message is numbered past the last, so that the receiver can refuse one brought back.
  ASSERT_TRUE(push_sync_to_peer(peer_.target(peer_key_)).ok());
  const SyncMessage second = received();
  ASSERT_TRUE(first.sequence && second.sequence);
  EXPECT_GT(*second.sequence, *first.sequence);
}

TEST_F(SyncPushTest, NothingMarkedStillSendsAnEmptyMessageAndAnEmptyToken) {
  ASSERT_TRUE(database::delete_preference("sync_lan_token").ok());
  ASSERT_TRUE(push_sync_to_peer(peer_.target(peer_key_)).ok());
  const SyncMessage message = received();
  EXPECT_TRUE(message.groups.empty() && message.snippets.empty());
  EXPECT_EQ(peer_.token().value_or(""), "");  // sent as "X-Tavrelo-Token:", which this fake drops
}

TEST_F(SyncPushTest, AStatusOutsideTwoHundredsIsARejection) {
  const std::pair<int, const char*> cases[] = {
      {401, "Peer rejected sync: 401 Unauthorized"}, {403, "Peer rejected sync: 403 Forbidden"},
      {400, "Peer rejected sync: 400 Bad Request"},  {503, "Peer rejected sync: 503 Service Unavailable"},
      {404, "Peer rejected sync: 404 Not Found"},    {307, "Peer rejected sync: 307 Temporary Redirect"},
  };
  for (const auto& [status, error] : cases) {
    peer_.answer(status);
    const Status pushed = push_sync_to_peer(peer_.target(peer_key_));
    ASSERT_FALSE(pushed.ok()) << status;
    EXPECT_EQ(pushed.error_text(), error);
  }
  peer_.answer(204);
  EXPECT_TRUE(push_sync_to_peer(peer_.target(peer_key_)).ok());
}

TEST_F(SyncPushTest, FailsBeforeSendingOnLocalProblems) {
  const auto failure = [&](PushTarget target) {
    (void)add_trusted_peer(target.peer_public_key, "peer", std::nullopt);
    const Status pushed = push_sync_to_peer(target, 2s);
    return pushed.ok() ? std::string("ok") : pushed.error_text();
  };
  EXPECT_EQ(failure(peer_.target(base64_encode(Bytes(31, 1)))), "Invalid public key length");
  EXPECT_EQ(failure(peer_.target("not base64")).rfind("Invalid base64: ", 0), 0u);
  PushTarget ipv6 = peer_.target(peer_key_);
  ipv6.peer_ip = "::1";
  EXPECT_EQ(failure(ipv6), clipboard::kPeerNotOnThePrivateNetwork);  // no brackets are added
  EXPECT_EQ(peer_.posts(), 0);

  lan_identity_slot().clear();
  EXPECT_EQ(failure(peer_.target(peer_key_)), "Local crypto not initialized");
  database::shared_connection().clear();
  EXPECT_EQ(failure(peer_.target(peer_key_)), "Database not initialized");
  EXPECT_EQ(peer_.posts(), 0);
}

TEST_F(SyncPushTest, ASpawnedPushLogsOnlyItsFailure) {
  ::testing::internal::CaptureStderr();
  spawn_sync_push(peer_.target(peer_key_));
  runtime::process_runtime().wait_idle();
  peer_.answer(401);
  spawn_sync_push(peer_.target(peer_key_));
  runtime::process_runtime().wait_idle();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("P2P push failed: Peer rejected sync: 401 Unauthorized"), log.rfind("P2P push failed: "))
      << log;
  EXPECT_NE(log.find("P2P push failed: Peer rejected sync: 401 Unauthorized"), std::string::npos) << log;
  EXPECT_EQ(log.find("tok"), std::string::npos);
}

}  // namespace
}  // namespace tavrelo::lan_transfer
