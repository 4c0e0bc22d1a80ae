#include "lan_transfer/sync/sync_records.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrelo::lan_transfer {
namespace {

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

TEST(SyncRecordsTest, WritesCompactJsonInFieldOrder) {
  const SyncMessage message{{{"g1", "Work", "", 3, false}},
                            {{"s1", "Sig", ";sig", "Best,\n\"me\"", "g1", -2, true},
                             {"s2", "N", "k", "t", std::nullopt, 0, false}}};
  EXPECT_EQ(
      write_sync_message(message),
      R"({"groups":[{"uuid":"g1","name":"Work","description":"","logical_clock":3,"is_deleted":false}],)"
      R"("snippets":[{"uuid":"s1","name":"Sig","keyword":";sig","snippet":"Best,\n\"me\"","group_id":"g1",)"
      R"("logical_clock":-2,"is_deleted":true},{"uuid":"s2","name":"N","keyword":"k","snippet":"t",)"
      R"("group_id":null,"logical_clock":0,"is_deleted":false}],"sequence":null})");
  EXPECT_EQ(write_sync_message({{}, {}, 1766016000123}),
            R"({"groups":[],"snippets":[],"sequence":1766016000123})");
  EXPECT_EQ(write_encrypted_sync_payload({"KEY=", "AAAA"}),
            R"({"sender_public_key":"KEY=","payload_b64":"AAAA"})");

  auto round_trip = parse_sync_message(write_sync_message(message));
  ASSERT_TRUE(round_trip.ok()) << round_trip.error_text();
  EXPECT_EQ(*round_trip, message);
}

TEST(SyncRecordsTest, ReadsTheAcceptedForms) {
  const SyncSnippet ungrouped{"s", "n", "k", "t", std::nullopt, 9223372036854775807, false};
  const struct {
    const char* text;
    SyncMessage expected;
  } cases[] = {
      {R"( {"groups":[],"snippets":[]} )", {}},
      {R"({"groups":[],"snippets":[],"sequence":7})", {{}, {}, 7}},
      {R"({"snippets":[{"uuid":"s","name":"n","keyword":"k","snippet":"t","logical_clock":9223372036854775807,)"
       R"("is_deleted":false,"extra":{"a":[1,2]}}],"groups":[],"more":null})",
       {{}, {ungrouped}}},
      {R"([[["g","n","d",-9223372036854775808,true]],[["s","n","k","t",null,9223372036854775807,false]]])",
       {{{"g", "n", "d", INT64_MIN, true}}, {ungrouped}}},
      {R"({"groups":[],"snippets":[{"uuid":"s","name":"n","keyword":"k","snippet":"\u00e9\n","group_id":"g",)"
       R"("logical_clock":1,"is_deleted":true}]})",
       {{}, {{"s", "n", "k", "\xc3\xa9\n", "g", 1, true}}}},
  };
  for (const auto& [text, expected] : cases) {
    auto read = parse_sync_message(text);
    ASSERT_TRUE(read.ok()) << text << ": " << read.error_text();
    EXPECT_EQ(*read, expected) << text;
  }

  auto envelope = parse_encrypted_sync_payload(R"(["key","payload"])");
  ASSERT_TRUE(envelope.ok());
  EXPECT_EQ(*envelope, (EncryptedSyncPayload{"key", "payload"}));
  auto extra = parse_encrypted_sync_payload(R"({"x":1,"payload_b64":"p","sender_public_key":"k","y":[{}]})");
  ASSERT_TRUE(extra.ok());
  EXPECT_EQ(*extra, (EncryptedSyncPayload{"k", "p"}));
}

TEST(SyncRecordsTest, RefusesMalformedMessages) {
  const std::string snippet_head =
      R"({"groups":[],"snippets":[{"uuid":"s","name":"n","keyword":"k","snippet":"t",)";
  const std::pair<std::string, std::string> cases[] = {
      {R"({"groups":[]})", "missing field `snippets`"},
      {snippet_head + R"("logical_clock":1}]})", "missing field `is_deleted`"},
      {snippet_head + R"("logical_clock":5.0,"is_deleted":false}]})", "floating point"},
      {snippet_head + R"("logical_clock":9223372036854775808,"is_deleted":false}]})", "i64"},
      {snippet_head + R"("logical_clock":1,"is_deleted":0}]})", "a boolean"},
      {snippet_head + R"("logical_clock":null,"is_deleted":false}]})", "invalid type: null"},
      {R"({"groups":[["g","n","d",1]],"snippets":[]})", "struct SyncGroup with 5 elements"},
      {R"({"groups":[],"snippets":[["s","n","k","t",1,false]]})",
       "invalid type"},  // group_id needs its position
      {R"({"groups":[],"snippets":[]} [])", "trailing characters"},
      {R"("text")", "struct SyncMessage"},
      {std::string(129, '[') + std::string(129, ']'), ""},  // deeper than 128 levels
  };
  for (const auto& [text, part] : cases) {
    auto read = parse_sync_message(text);
    ASSERT_FALSE(read.ok()) << text;
    EXPECT_TRUE(contains(read.error_text(), part)) << text.substr(0, 80) << " -> " << read.error_text();
  }

  for (const char* text :
       {R"({"sender_public_key":"k","payload_b64":"a","payload_b64":"b"})", R"({"sender_public_key":"k"})",
        R"(["k"])", R"({"sender_public_key":1,"payload_b64":"p"})"})
    EXPECT_FALSE(parse_encrypted_sync_payload(text).ok()) << text;
}

}  // namespace
}  // namespace tavrelo::lan_transfer
