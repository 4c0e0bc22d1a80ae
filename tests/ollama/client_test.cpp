#include <gtest/gtest.h>

#include "ollama/client.h"
#include "ollama/model_server_fixture.h"

namespace tavrelo::ollama {
namespace {

using ClientTest = testing::ModelServerTest;

TEST_F(ClientTest, AccessorDefaultsAndStoredValues) {
  remove_preference("ollama_url");
  remove_preference("text_model");
  remove_preference("embed_model");
  auto defaults = client();
  EXPECT_EQ(defaults.base_url, "http://localhost:11434");
  EXPECT_EQ(defaults.text_model, "");
  EXPECT_EQ(defaults.embed_model, "");

  set_preference("ollama_url", "");
  EXPECT_EQ(client().base_url, "");
  set_preference("ollama_url", "http://localhost:11434/");
  EXPECT_EQ(client().base_url, "http://localhost:11434/");
}

TEST_F(ClientTest, AccessorRebuildsOnlyWhenItsPreferencesChange) {
  const auto first = client();
  const auto second = client();
  EXPECT_EQ(first.http.get(), second.http.get());
  set_preference("ai_keep_alive", "10m");
  EXPECT_EQ(client().http.get(), first.http.get());
  set_preference("embed_model", "other-embed");
  const auto rebuilt = client();
  EXPECT_NE(rebuilt.http.get(), first.http.get());
  EXPECT_EQ(rebuilt.embed_model, "other-embed");
}

TEST_F(ClientTest, KeepAliveRule) {
  struct Case {
    std::optional<std::string> explicit_value;
    std::optional<std::string> stored;
    std::string expected;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, "5m"},       {"   ", "Never", "-1"},         {std::nullopt, "immediate", "0"},
      {std::nullopt, "30S", "30s"},             {std::nullopt, "10M ", "10m"},  {" 0m ", "1h", "0"},
      {"INFINITE", std::nullopt, "-1"},         {"2h", "0", "2h"},              {std::nullopt, "  ", "5m"},
  };
  for (const auto& c : cases) {
    if (c.stored) {
      set_preference("ai_keep_alive", *c.stored);
    } else {
      remove_preference("ai_keep_alive");
    }
    EXPECT_EQ(resolve_keep_alive(c.explicit_value), c.expected)
        << c.explicit_value.value_or("<none>") << " / " << c.stored.value_or("<none>");
  }
}

TEST_F(ClientTest, BearerHeaderCarriesTheTrimmedKey) {
  std::vector<http::Header> headers;
  add_ollama_auth_header(headers);
  EXPECT_TRUE(headers.empty());

  set_preference("ollama_api_key", "   ");
  add_ollama_auth_header(headers);
  EXPECT_TRUE(headers.empty());

  set_preference("ollama_api_key", "  sk-local  ");
  add_ollama_auth_header(headers);
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0].name, "Authorization");
  EXPECT_EQ(headers[0].value, "Bearer sk-local");
}

TEST_F(ClientTest, PingIsTrueForAnyResponseAndFalseWithoutOne) {
  server_.script_once("/", fakes::ScriptedReply{404, "not here"});
  EXPECT_TRUE(ping_ollama(server_.base_url()));
  EXPECT_FALSE(ping_ollama("http://127.0.0.1:9"));
  EXPECT_FALSE(ping_ollama("http://unresolvable.invalid"));
}

}  // namespace
}  // namespace tavrelo::ollama
