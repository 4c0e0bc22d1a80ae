#include <gtest/gtest.h>

#include "fakes/fake_telegram_relay.h"
#include "support/sim_program_fixture.h"

// Sending to Telegram as `tavrelo invoke` runs it against a fake relay, the clock fixed by --now.
namespace tavrelo::testing {
namespace {

constexpr char kKey[] = "cli throw-away relay key";
constexpr char kToken[] = "424242:cli-token";
constexpr char kPairedAt[] = "1767225600";  // 2026-01-01T00:00:00Z

class TelegramCli : public SimProgramTest {
 protected:
  void SetUp() override {
    SimProgramTest::SetUp();
    for (const auto& [key, value] : {std::pair{"telegram_relay_url", relay_.base_url()},
                                     {"telegram_relay_key", std::string(kKey)},
                                     {"telegram_bot_token", std::string(kToken)},
                                     {"telegram_chat_id", std::string("-100777")},
                                     {"telegram_paired_at", std::string(kPairedAt)},
                                     {"telegram_expiry", std::string("24h")}})
      invoke("set_preference", {{"key", key}, {"value", value}});
  }

  ProgramOutput send_at(const std::string& now, const std::string& command, const nlohmann::json& args) {
    return program_.run({"invoke", command, "-", "--data-dir", data_.string(), "--now", now}, args.dump());
  }

  fakes::FakeTelegramRelay relay_{kKey, kToken};
};

TEST_F(TelegramCli, SendsWithinTheLifetimeAndClearsTheChatOnceItHasPassed) {
  const auto within = send_at("2026-01-02T00:00:00Z", "telegram_send_text", {{"text", "a<b"}});
  EXPECT_EQ(within.exit_code, 0) << within.err;
  EXPECT_EQ(within.out, "null\n");
  const auto sent = relay_.requests_to("/sendMessage");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(
      nlohmann::json::parse(sent[0].body),
      nlohmann::json::parse(
          R"({"chat_id":-100777,"parse_mode":"HTML","text":"<pre><code class=\"language-plaintext\">a&lt;b</code></pre>"})"));
  EXPECT_EQ(sent[0].header("X-Tavrelo-Tele-Proxy-Time"), "1767312000");

  const auto expired = send_at("2026-01-02T00:00:01Z", "telegram_send_text", {{"text", "late"}});
  EXPECT_EQ(expired.exit_code, 1);
  EXPECT_EQ(expired.err, "Telegram pairing has expired. Please pair again.\n");
  EXPECT_EQ(nlohmann::json::parse(invoke("get_preference", {{"key", "telegram_chat_id"}})), "");
  EXPECT_EQ(relay_.requests().size(), 1u);
}

TEST_F(TelegramCli, PairingSendsTheWelcomeAndTheHelpBeforeTheProcessEnds) {
  relay_.queue_updates_json("[" + fakes::text_update(1, 555, "/start ABCdef123456") + "]");
  const auto paired = send_at("2026-03-01T00:00:00Z", "telegram_poll_pairing",
                              {{"botToken", kToken}, {"pairingCode", "ABCdef123456"}});
  EXPECT_EQ(paired.exit_code, 0) << paired.err;
  EXPECT_EQ(paired.out, "555\n");
  const auto greetings = relay_.requests_to("/sendMessage");
  ASSERT_EQ(greetings.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(greetings[0].body)["chat_id"], 555);
  EXPECT_NE(nlohmann::json::parse(greetings[1].body)["text"].get<std::string>().find("How to use"),
            std::string::npos);
}

TEST_F(TelegramCli, ImagesUpToTenMebibytesGoOutAndLargerOnesNot) {
  invoke("set_preference", {{"key", "telegram_expiry"}, {"value", "indefinitely"}});
  // 10,485,760 bytes of zeros: 3,495,253 groups of "AAAA" and a last "AA==".
  std::string limit(3'495'253 * 4, 'A');
  limit += "AA==";
  const auto sent = send_at("2026-03-01T00:00:00Z", "telegram_send_image", {{"imageBase64", limit}});
  EXPECT_EQ(sent.exit_code, 0) << sent.err;
  ASSERT_EQ(relay_.requests_to("/sendPhoto").size(), 1u);
  EXPECT_EQ(relay_.requests_to("/sendPhoto")[0].form_parts.at(1).content.size(), 10'485'760u);

  std::string over = limit.substr(0, limit.size() - 4) + "AAA=";
  const auto refused = send_at("2026-03-01T00:00:00Z", "telegram_send_image", {{"imageBase64", over}});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err, "Image exceeds 10MB limit\n");
  EXPECT_EQ(relay_.requests().size(), 1u);
}

}  // namespace
}  // namespace tavrelo::testing
