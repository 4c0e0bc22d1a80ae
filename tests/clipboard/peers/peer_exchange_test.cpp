#include "clipboard/peers/peer_exchange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clipboard/history/entry_tags.h"
#include "clipboard/history/history_store.h"
#include "clipboard/peers/peer_exchange_record.h"
#include "clipboard/support/history_fixture.h"
#include "commands/register_all.h"
#include "database/secret_preferences.h"
#include "database/storage_init.h"
#include "database/test_protector.h"
#include "fakes/fake_clipboard_peer.h"
#include "support/commands_on_storage.h"

namespace tavrelo::clipboard {
namespace {

using fakes::FakeClipboardPeer;
using fakes::FakeJson;
using namespace std::chrono_literals;

constexpr const char* kToken = "s3cret-token-0123";

// Short enough that a peer that never answers ends a test quickly.
constexpr PeerExchangeLimits kTestLimits{200ms, 200ms, kMaxPullBodyBytes};

TEST(PeerRecordTest, WritesKeysInOrderWithAbsentImageLeftOutOrNull) {
  const SyncClipboardEntry plain{"laptop", "hi \"you\"", "Text", "2024-05-01T10:00:00+00:00", {}, {}, {}};
  EXPECT_EQ(write_sync_clipboard_entry(plain),
            R"({"device_id":"laptop","content":"hi \"you\"","content_type":"Text",)"
            R"("created_at":"2024-05-01T10:00:00+00:00","source_app":null,"tags":[]})");
  EXPECT_EQ(write_sync_clipboard_entry(plain, AbsentImageData::kNull),
            R"({"device_id":"laptop","content":"hi \"you\"","content_type":"Text",)"
            R"("created_at":"2024-05-01T10:00:00+00:00","source_app":null,"image_data":null,"tags":[]})");
  const SyncClipboardEntry image{"pc", "[Image]", "Image", "t", "paint.exe", "iVBOR", {"a", "b"}};
  EXPECT_EQ(write_sync_clipboard_entry(image),
            R"({"device_id":"pc","content":"[Image]","content_type":"Image","created_at":"t",)"
            R"("source_app":"paint.exe","image_data":"iVBOR","tags":["a","b"]})");
}

TEST(PeerRecordTest, ReadsObjectAndArrayForms) {
  const SyncClipboardEntry expected{"d", "c", "Text", "t", {}, {}, {}};
  for (const char* text : {
           R"({"device_id":"d","content":"c","content_type":"Text","created_at":"t"})",
           R"({"device_id":"d","content":"c","content_type":"Text","created_at":"t","tags":null,"x":[1]})",
           R"( ["d","c","Text","t",null,null] )",
           R"(["d","c","Text","t",null,null,null])",
       }) {
    auto read = parse_sync_clipboard_entry(text);
    ASSERT_TRUE(read.ok()) << text << ": " << read.error_text();
    EXPECT_EQ(*read, expected) << text;
  }
  auto full = parse_sync_clipboard_entry(
      R"({"tags":["x"],"image_data":"AA==","source_app":"a.exe","created_at":"t","content_type":"Image",)"
      R"("content":"c","device_id":"d"})");
  ASSERT_TRUE(full.ok()) << full.error_text();
  EXPECT_EQ(*full, (SyncClipboardEntry{"d", "c", "Image", "t", "a.exe", "AA==", {"x"}}));
}

TEST(PeerRecordTest, RefusesMalformedRecords) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"device_id":"d","content_type":"Text","created_at":"t"})", "missing field `content`"},
      {R"({"device_id":"d","content":"c","content":"c","content_type":"Text","created_at":"t"})",
       "duplicate field `content`"},
      {R"(["d","c","Text","t",null])", "invalid length 5"},
      {R"({"device_id":"d","content":5,"content_type":"Text","created_at":"t"})", "invalid type"},
      {R"({"device_id":"d","content":"c","content_type":"Text","created_at":"t"} x)", "trailing characters"},
      {R"("just text")", "struct SyncClipboardEntry"},
  };
  for (const auto& [text, message] : cases) {
    auto read = parse_sync_clipboard_entry(text);
    ASSERT_FALSE(read.ok()) << text;
    EXPECT_NE(read.error_text().find(message), std::string::npos) << text << " -> " << read.error_text();
  }
}

TEST(PeerUrlTest, TrailingSlashesGoBeforeTheRoute) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://10.0.0.2:3030", "http://10.0.0.2:3030/clipboard"},
      {"http://10.0.0.2:3030/", "http://10.0.0.2:3030/clipboard"},
      {"http://10.0.0.2:3030///", "http://10.0.0.2:3030/clipboard"},
      {"http://host/base/", "http://host/base/clipboard"},
  };
  for (const auto& [peer, url] : cases) EXPECT_EQ(peer_clipboard_url(peer), url) << peer;
}

TEST(PeerAddressTest, OnlyThisMachineAndPrivateNetworksAreTrustedWithTheToken) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"http://127.0.0.1:3030", "127.0.0.1"},
      {"http://localhost:3030/", "127.0.0.1"},
      {"http://10.1.2.3:3030", "10.1.2.3"},
      {"http://172.16.0.9", "172.16.0.9"},
      {"http://172.31.255.1", "172.31.255.1"},
      {"http://192.168.1.20:3030", "192.168.1.20"},
      {"http://169.254.10.10", "169.254.10.10"},
      {"https://192.168.1.20:3030", "192.168.1.20"},
      {"http://0x7f.1:3030", "127.0.0.1"},
      {"http://[::1]:3030", "::1"},
      {"http://[fd12:3456::1]:3030", "fd12:3456::1"},
      {"http://[fe80::1]", "fe80::1"},
      // Public addresses and names, which may resolve anywhere.
      {"http://172.32.0.1", std::nullopt},
      {"http://172.15.0.1", std::nullopt},
      {"http://192.169.1.1", std::nullopt},
      {"http://8.8.8.8:3030", std::nullopt},
      {"http://[2001:db8::1]", std::nullopt},
      {"http://[::ffff:8.8.8.8]", std::nullopt},
      {"http://peer.example.com:3030", std::nullopt},
      {"http://laptop.local:3030", std::nullopt},
      {"http://10.0.0.2.evil.com", std::nullopt},
      {"http://evil.com#@10.0.0.2", std::nullopt},
      {"http://10.0.0.2@evil.com", std::nullopt},
      {"ftp://10.0.0.2", std::nullopt},
      {"10.0.0.2:3030", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [url, ip] : cases) EXPECT_EQ(private_peer_ip(url), ip) << url;
}

// A history with the peer's address and token configured.
class PeerExchangeTest : public tests::HistoryTest {
 protected:
  void SetUp() override {
    HistoryTest::SetUp();
    set_preference(kPeerUrlPreference, peer_.origin() + "//");
    set_preference(kLanTokenPreference, kToken);
  }

  std::int64_t store(std::string content, std::optional<std::string> image = std::nullopt) {
    const std::string type = image ? "Image" : "Text";
    auto id = add_clipboard_entry(
        {std::move(content), type, "notepad.exe", std::move(image), std::nullopt, std::nullopt});
    EXPECT_TRUE(id.ok()) << id.error_text();
    return id.ok() ? *id : -1;
  }

  std::string created_at(std::int64_t id) {
    return rows("SELECT created_at FROM clipboard_history WHERE id = " + std::to_string(id), 1).at(0).at(0);
  }

  FakeClipboardPeer peer_{kToken};
};

TEST_F(PeerExchangeTest, PushSendsOneRecordWithTheTokenToTheRoute) {
  set_preference(kDeviceIdPreference, "desk");
  const std::int64_t id = store("meeting at 10");
  ASSERT_TRUE(insert_clipboard_tag(id, "work").ok());

  auto pushed = push_clipboard_to_peer(id, kTestLimits);
  ASSERT_TRUE(pushed.ok()) << pushed.error_text();

  const auto requests = peer_.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/clipboard");
  EXPECT_EQ(requests[0].header("x-tavrelo-token"), kToken);
  EXPECT_EQ(requests[0].header("content-type"), "application/json");
  EXPECT_EQ(requests[0].body, R"({"device_id":"desk","content":"meeting at 10","content_type":"Text",)"
                              R"("created_at":")" +
                                  created_at(id) +
                                  R"(","source_app":"notepad.exe","image_data":null,"tags":["work"]})");
  EXPECT_EQ(peer_.received_entries().size(), 1u);
}

TEST_F(PeerExchangeTest, PushCarriesImageDataAndAnUnknownDevice) {
  const std::int64_t id = store("[Image]", "iVBORw0KGgo=");
  ASSERT_TRUE(push_clipboard_to_peer(id, kTestLimits).ok());
  const auto received = peer_.received_entries();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0]["device_id"], std::string(kUnknownDeviceId));
  EXPECT_EQ(received[0]["image_data"], "iVBORw0KGgo=");
  EXPECT_EQ(received[0]["tags"], FakeJson::array());
}

TEST_F(PeerExchangeTest, ProtectedEntryIsRefusedAndNothingTravels) {
  const std::int64_t secret = store("password: hunter22");
  ASSERT_EQ(
      rows("SELECT substr(content, 1, 6) FROM clipboard_history WHERE id = " + std::to_string(secret), 1)
          .at(0)
          .at(0),
      "dpapi:");
  EXPECT_EQ(push_clipboard_to_peer(secret, kTestLimits).error_text(), protected_entry_refusal(secret));
  // One whose protection no longer opens is refused the same way, never sent as a placeholder.
  exec("UPDATE clipboard_history SET content = 'dpapi:!!not-base64' WHERE id = " + std::to_string(secret));
  EXPECT_EQ(push_clipboard_to_peer(secret, kTestLimits).error_text(), protected_entry_refusal(secret));
  EXPECT_TRUE(peer_.requests().empty());
}

TEST_F(PeerExchangeTest, ConfigurationAndLookupFailuresComeFirst) {
  const std::int64_t id = store("x");
  EXPECT_EQ(push_clipboard_to_peer(id + 1, kTestLimits).error_text(),
            "Entry " + std::to_string(id + 1) + " not found");
  set_preference(kLanTokenPreference, "");
  EXPECT_EQ(push_clipboard_to_peer(id, kTestLimits).error_text(), kNoLanToken);
  EXPECT_EQ(pull_clipboard_from_peer(kTestLimits).error_text(), kNoLanToken);
  set_preference(kPeerUrlPreference, "");
  EXPECT_EQ(push_clipboard_to_peer(id, kTestLimits).error_text(), kNoPeerUrl);
  EXPECT_EQ(pull_clipboard_from_peer(kTestLimits).error_text(), kNoPeerUrl);
  exec("DELETE FROM preferences WHERE key = 'sync_lan_peer_url'");
  EXPECT_EQ(pull_clipboard_from_peer(kTestLimits).error_text(), kNoPeerUrl);
  EXPECT_TRUE(peer_.requests().empty());
}

TEST_F(PeerExchangeTest, TheTokenGoesToNoPublicAddress) {
  const std::int64_t id = store("x");
  for (const char* url : {"http://203.0.113.7:3030", "http://peer.example.com:3030"}) {
    set_preference(kPeerUrlPreference, url);
    EXPECT_EQ(push_clipboard_to_peer(id, kTestLimits).error_text(), kPeerNotOnThePrivateNetwork) << url;
    EXPECT_EQ(pull_clipboard_from_peer(kTestLimits).error_text(), kPeerNotOnThePrivateNetwork) << url;
  }
  // A name for this machine is reached at the loopback address.
  set_preference(kPeerUrlPreference,
                 "http://localhost:" + peer_.origin().substr(peer_.origin().rfind(':') + 1));
  auto pulled = pull_clipboard_from_peer(kTestLimits);
  ASSERT_TRUE(pulled.ok()) << pulled.error_text();
  EXPECT_EQ(peer_.requests().size(), 1u);
}

TEST_F(PeerExchangeTest, PeerRefusalsNameTheStatus) {
  const std::int64_t id = store("x");
  FakeClipboardPeer unconfigured{""};
  FakeClipboardPeer other_token{"another"};
  const std::pair<const FakeClipboardPeer*, const char*> cases[] = {
      {&unconfigured, "Peer returned 403 Forbidden"},
      {&other_token, "Peer returned 401 Unauthorized"},
  };
  for (const auto& [peer, message] : cases) {
    set_preference(kPeerUrlPreference, peer->origin());
    EXPECT_EQ(push_clipboard_to_peer(id, kTestLimits).error_text(), message);
    EXPECT_EQ(pull_clipboard_from_peer(kTestLimits).error_text(), message);
    EXPECT_EQ(peer->requests().size(), 2u);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM clipboard_history"), 1);
}

TEST_F(PeerExchangeTest, RedirectIsNotFollowedSoTheTokenStaysHome) {
  const std::int64_t id = store("x");
  FakeClipboardPeer elsewhere{kToken};
  peer_.redirect_to(elsewhere.origin() + "/clipboard");
  EXPECT_EQ(push_clipboard_to_peer(id, kTestLimits).error_text(), "Peer returned 307 Temporary Redirect");
  EXPECT_EQ(pull_clipboard_from_peer(kTestLimits).error_text(), "Peer returned 307 Temporary Redirect");
  EXPECT_TRUE(elsewhere.requests().empty());
}

TEST_F(PeerExchangeTest, SilentPeerEndsInANetworkError) {
  const std::int64_t id = store("x");
  peer_.hold_answers();
  for (const std::string& error : {push_clipboard_to_peer(id, kTestLimits).error_text(),
                                   pull_clipboard_from_peer(kTestLimits).error_text()}) {
    EXPECT_EQ(error.rfind("Network error: ", 0), 0u) << error;
    EXPECT_NE(error.find("timed out"), std::string::npos) << error;
    EXPECT_EQ(error.find(kToken), std::string::npos) << error;
  }
}

TEST_F(PeerExchangeTest, PullStoresEachRecordThroughTheHistory) {
  const std::int64_t known = store("shared note");
  advance(60s);
  peer_.serve_entries(FakeJson::parse(R"([
    {"device_id":"phone","content":"fresh text","content_type":"Code","created_at":"2001-01-01T00:00:00Z",
     "source_app":"editor","tags":["peer-tag"]},
    {"device_id":"phone","content":"shared note","content_type":"Text","created_at":"2001-01-01T00:00:00Z"},
    {"device_id":"phone","content":"password: hunter22","content_type":"Text","created_at":"x","ignored":1}
  ])"));

  auto stored = pull_clipboard_from_peer(kTestLimits);
  ASSERT_TRUE(stored.ok()) << stored.error_text();
  EXPECT_EQ(*stored, 3);

  const auto requests = peer_.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/clipboard");
  EXPECT_EQ(requests[0].header("x-tavrelo-token"), kToken);

  const std::string now = created_at(known);  // the bump moved it to the pull's time
  EXPECT_EQ(rows("SELECT content, content_type, source_app, created_at, use_count FROM clipboard_history "
                 "WHERE content NOT LIKE 'dpapi:%' ORDER BY id",
                 5),
            (std::vector<std::vector<std::string>>{{"shared note", "Text", "notepad.exe", now, "1"},
                                                   {"fresh text", "Code", "editor", now, "0"}}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM clipboard_history WHERE content LIKE 'dpapi:%'"), 1);
  // Only the history's own "sensitive" tag: none of the peer's.
  EXPECT_EQ(rows("SELECT tag FROM clipboard_entry_tags", 1),
            (std::vector<std::vector<std::string>>{{std::string(kSensitiveTag)}}));
}

TEST_F(PeerExchangeTest, UnusableAnswersStoreNothing) {
  const std::string one_record = R"({"device_id":"d","content":"c","content_type":"Text","created_at":"t"})";
  const std::pair<std::string, const char*> cases[] = {
      {one_record, "invalid type: map, expected a sequence"},
      {"[" + one_record + R"(,{"device_id":"d"}])", "missing field `content`"},
      {"[" + one_record + "] trailing", "trailing characters"},
      {"<html>not json</html>", ""},
  };
  for (const auto& [body, message] : cases) {
    peer_.serve_raw_body(body);
    auto stored = pull_clipboard_from_peer(kTestLimits);
    ASSERT_FALSE(stored.ok()) << body;
    EXPECT_NE(stored.error_text().find(message), std::string::npos) << stored.error_text();
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM clipboard_history"), 0);
}

// An answer of `count` distinct text records.
FakeJson text_records(std::size_t count) {
  FakeJson records = FakeJson::array();
  for (std::size_t i = 0; i < count; ++i)
    records.push_back({{"device_id", "d"},
                       {"content", "entry " + std::to_string(i)},
                       {"content_type", "Text"},
                       {"created_at", "t"}});
  return records;
}

// A peer serves one page of entries; an answer of more is no peer's and is refused whole.
TEST_F(PeerExchangeTest, AnswerOfMoreThanAPageStoresNothing) {
  peer_.serve_entries(text_records(kMaxPullRecords + 1));
  auto refused = pull_clipboard_from_peer(kTestLimits);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error_text(), "Peer answered 21 entries; a pull takes at most 20");
  EXPECT_EQ(count("SELECT COUNT(*) FROM clipboard_history"), 0);
}

TEST_F(PeerExchangeTest, AnswerPastTheBodyLimitStoresNothing) {
  const FakeJson records = text_records(kMaxPullRecords);
  peer_.serve_entries(records);
  const std::size_t body_size = records.dump().size();

  PeerExchangeLimits limits = kTestLimits;
  limits.max_pull_body_bytes = body_size - 1;
  auto refused = pull_clipboard_from_peer(limits);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error_text().rfind("Network error: ", 0), 0u) << refused.error_text();
  EXPECT_NE(refused.error_text().find("too large"), std::string::npos) << refused.error_text();
  EXPECT_EQ(count("SELECT COUNT(*) FROM clipboard_history"), 0);

  limits.max_pull_body_bytes = body_size;
  auto taken = pull_clipboard_from_peer(limits);
  ASSERT_TRUE(taken.ok()) << taken.error_text();
  EXPECT_EQ(*taken, 20);
}

// The commands as the pages reach them, through the program's full command set.
class PeerCommandsTest : public tavrelo::testing::CommandsOnStorageTest {
 protected:
  PeerCommandsTest() : CommandsOnStorageTest(commands::register_all) {
    database::set_secret_protector(std::make_shared<database::tests::ReversingProtector>());
  }
  ~PeerCommandsTest() override { database::set_secret_protector(nullptr); }
  void SetUp() override {
    const auto report = database::initialize_storage(data_dir_);
    ASSERT_TRUE(report.database_ready) << report.error.value_or("");
  }
};

TEST_F(PeerCommandsTest, AnswerThroughTheRouter) {
  auto push = call("push_clipboard_to_peer", {{"entryId", 7}});
  ASSERT_FALSE(push.ok());
  EXPECT_EQ(push.error_text(), kNoPeerUrl);
  auto pull = call("pull_clipboard_from_peer");
  ASSERT_FALSE(pull.ok());
  EXPECT_EQ(pull.error_text(), kNoPeerUrl);

  FakeClipboardPeer peer{kToken};
  peer.serve_entries(
      FakeJson::parse(R"([{"device_id":"d","content":"c","content_type":"Text","created_at":"t"}])"));
  ok("set_preference", {{"key", "sync_lan_peer_url"}, {"value", peer.origin()}});
  ok("set_preference", {{"key", "sync_lan_token"}, {"value", kToken}});
  EXPECT_EQ(ok("pull_clipboard_from_peer"), Json(1));
  auto missing = call("push_clipboard_to_peer", {{"entryId", 999}});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error_text(), "Entry 999 not found");
}

}  // namespace
}  // namespace tavrelo::clipboard
