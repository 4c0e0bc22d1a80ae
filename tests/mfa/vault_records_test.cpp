#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfa/accounts/mfa_account_store.h"
#include "mfa/accounts/vault_account_records.h"
#include "utils/json_reader.h"

namespace tavrelo::mfa {
namespace {

constexpr std::string_view kPayload = R"({"password":"pw"})";

std::string update_object(std::string_view members) {
  return R"({"uuid":"u","alias":"a","account_name":"n","cipher_type":1,"uri_match_type":0,"reprompt":0,)"
         R"("is_favorite":false,"payload":)" +
         std::string(kPayload) + std::string(members) + "}";
}

// Reads a request from JSON text: the record reader keeps repeated keys, so they can be refused.
template <typename Request>
std::string error_reading(std::string_view text) {
  const auto read = json::read_text<Request>(text);
  return read.ok() ? "" : read.error_text();
}

TEST(VaultRequestRecords, AreReadStrictlyByExactKey) {
  struct Case {
    std::string text;
    std::string error;  // a part of the reader's message; empty: accepted
  };
  const std::string ten = R"(["a",null,"n",1,null,null,0,0,false,{}])";
  const std::vector<Case> add_cases{
      {ten, ""},
      {R"(["a",null,"n",1,null,null,0,0,false])",
       "invalid length 9, expected struct VaultAddRequest with 10 elements"},
      {R"(["a",null,"n",1,null,null,0,0,false,{},1])", "invalid length 11"},
      {R"({"alias":"a","account_name":"n","cipher_type":1,"uri_match_type":0,"reprompt":0,"is_favorite":true})",
       "missing field `payload`"},
      {R"({"alias":"a","account_name":"n","cipher_type":1,"uri_match_type":0,"reprompt":0,"is_favorite":true,)"
       R"("payload":null})",
       "invalid type: null, expected struct VaultSecretPayload"},
      {R"({"alias":"a","account_name":"n","cipher_type":1.0,"uri_match_type":0,"reprompt":0,"is_favorite":true,)"
       R"("payload":{}})",
       "invalid type: floating point `1.0`, expected i32"},
      {R"({"alias":"a","account_name":"n","cipher_type":2147483648,"uri_match_type":0,"reprompt":0,)"
       R"("is_favorite":true,"payload":{}})",
       "expected i32"},
      {R"("a text")", "expected struct VaultAddRequest"},
      {"null", "expected struct VaultAddRequest"},
  };
  for (const auto& c : add_cases) {
    const std::string error = error_reading<VaultAddRequest>(c.text);
    if (c.error.empty())
      EXPECT_EQ(error, "") << c.text;
    else
      EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
  const std::vector<Case> update_cases{
      {update_object(""), ""},
      {update_object(R"(,"Issuer":"ignored","extra":[1])"), ""},
      {R"(["u","a",null,"n",1,null,null,0,0,false,{}])", ""},
      {R"(["u","a",null,"n",1,null,null,0,0,false])",
       "invalid length 10, expected struct VaultUpdateRequest with 11 elements"},
      {update_object(R"(,"alias":"b")"), "duplicate field `alias`"},
      {update_object(R"(,"issuer":null,"issuer":"x")"), "duplicate field `issuer`"},
      {R"({"UUID":"u","account_name":"n","cipher_type":1,"uri_match_type":0,"reprompt":0,"is_favorite":false,)"
       R"("payload":{}})",
       "missing field `uuid`"},  // the first missing key in key order, before `alias`
  };
  for (const auto& c : update_cases) {
    const std::string error = error_reading<VaultUpdateRequest>(c.text);
    if (c.error.empty())
      EXPECT_EQ(error, "") << c.text;
    else
      EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
  const auto update =
      json::read_text<VaultUpdateRequest>(R"(["u","a",null,"n",3,null,"https://x",2,1,true,{}])");
  ASSERT_TRUE(update.ok());
  EXPECT_EQ(update->uuid, "u");
  EXPECT_EQ(update->cipher_type, 3);
  EXPECT_EQ(update->url, "https://x");
  EXPECT_TRUE(update->is_favorite);
}

TEST(MfaAddRequestRecord, AcceptsAnObjectOrAnArrayOfFour) {
  const auto object =
      json::read_text<MfaAddRequest>(R"({"alias":"gh","account_name":"me","secret_key":"S","x":1})");
  ASSERT_TRUE(object.ok());
  EXPECT_EQ(object->issuer, std::nullopt);
  const auto array = json::read_text<MfaAddRequest>(R"(["gh","GitHub","me","S"])");
  ASSERT_TRUE(array.ok());
  EXPECT_EQ(array->issuer, "GitHub");
  EXPECT_NE(error_reading<MfaAddRequest>(R"({"alias":"gh","alias":"x","account_name":"me","secret_key":"S"})")
                .find("duplicate field `alias`"),
            std::string::npos);
}

}  // namespace
}  // namespace tavrelo::mfa
