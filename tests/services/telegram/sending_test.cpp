#include "services/telegram_service/sending.h"

#include "services/telegram_service/photo_form.h"
#include "telegram_fixture.h"
#include "utils/base64.h"

namespace tavrelo::testing {
namespace {

using namespace std::chrono_literals;

class TelegramSending : public TelegramFixture {
 protected:
  // The message body the relay received for one sent text.
  Json sent_message(const std::string& text) {
    EXPECT_EQ(ok("telegram_send_text", {{"text", text}}), nullptr);
    const auto sent = relay_.requests_to("/sendMessage");
    return sent.empty() ? Json() : Json::parse(sent.back().body);
  }
};

TEST_F(TelegramSending, TextsGoOutAsALinkOrAPlainCodeBlock) {
  const std::string code_open = "<pre><code class=\"language-plaintext\">";
  const std::string code_close = "</code></pre>";
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"https://host/a?b=1&c=2", R"(<a href="https://host/a?b=1&amp;c=2">https://host/a?b=1&amp;c=2</a>)"},
      {" http://host/a ", R"(<a href=" http://host/a "> http://host/a </a>)"},
      {"\xe3\x80\x80https://host/a\n",
       "<a href=\"\xe3\x80\x80https://host/a\n\">\xe3\x80\x80https://host/a\n</a>"},
      {"see https://host/a", code_open + "see https://host/a" + code_close},
      {"https://host/a b", code_open + "https://host/a b" + code_close},
      {"https://host/a\xe3\x80\x80"
       "b",
       code_open +
           "https://host/a\xe3\x80\x80"
           "b" +
           code_close},
      {"HTTPS://host/a", code_open + "HTTPS://host/a" + code_close},
      {"<b>&</b> \"'", code_open + "&lt;b&gt;&amp;&lt;/b&gt; \"'" + code_close},
      {"", code_open + code_close},
  };
  for (const auto& [text, message] : cases) {
    const Json body = sent_message(text);
    EXPECT_EQ(body.dump(), Json({{"chat_id", kChatId}, {"parse_mode", "HTML"}, {"text", message}}).dump())
        << text;
  }
  EXPECT_EQ(relay_.requests_to("/sendMessage").back().header("Content-Type"), "application/json");
}

TEST_F(TelegramSending, TheLinkStateDecidesBeforeAnythingIsSent) {
  const std::int64_t now = now_seconds();
  const struct {
    std::string expiry;     // "<missing>" leaves the key out
    std::string paired_at;  // "<missing>" leaves the key out
    std::string token;
    std::string chat_id;
    std::string error;  // empty: sent
    std::string chat_after;
  } cases[] = {
      {"24h", std::to_string(now - 86'400), kBotToken, "5", "", "5"},
      {"24h", std::to_string(now - 86'401), kBotToken, "5",
       "Telegram pairing has expired. Please pair again.", ""},
      {"7d", std::to_string(now - 604'800), kBotToken, "5", "", "5"},
      {"7d", std::to_string(now - 604'801), kBotToken, "5",
       "Telegram pairing has expired. Please pair again.", ""},
      {"30d", std::to_string(now - 2'592'000), kBotToken, "5", "", "5"},
      {"30d", std::to_string(now - 2'592'001), kBotToken, "5",
       "Telegram pairing has expired. Please pair again.", ""},
      {"30d", std::to_string(now + 9'000'000), kBotToken, "5", "", "5"},
      {"24h", "abc", kBotToken, "5", "", "5"},
      {"24h", "<missing>", kBotToken, "5", "", "5"},
      {"session", "0", kBotToken, "5", "", "5"},
      {"indefinitely", "0", kBotToken, "5", "", "5"},
      {"<missing>", "0", kBotToken, "5", "", "5"},
      {"24H", "0", kBotToken, "5", "", "5"},
      // The lifetime is tested before the token.
      {"24h", std::to_string(now - 2 * 86'400), "", "5", "Telegram pairing has expired. Please pair again.",
       ""},
      {"indefinitely", "0", "", "5", "Telegram Bot Token not configured", "5"},
      {"indefinitely", "0", "1:a/../x", "5", "Invalid Telegram Bot Token", "5"},
      {"indefinitely", "0", kBotToken, "", "Telegram Chat ID not configured (or expired)", ""},
      {"indefinitely", "0", kBotToken, "5 ", "Invalid Telegram Chat ID", "5 "},
      {"indefinitely", "0", kBotToken, "+-5", "Invalid Telegram Chat ID", "+-5"},
      {"indefinitely", "0", kBotToken, "99999999999999999999", "Invalid Telegram Chat ID",
       "99999999999999999999"},
      {"indefinitely", "0", kBotToken, "+5", "", "+5"},
      {"indefinitely", "0", kBotToken, "-9223372036854775808", "", "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    const std::string label = c.expiry + " " + c.paired_at + " " + c.token + " " + c.chat_id;
    for (const auto& [command, args] : {std::pair{"telegram_send_text", Json{{"text", "x"}}},
                                        std::pair{"telegram_send_image", Json{{"imageBase64", "AAAA"}}}}) {
      for (const auto& [key, value] :
           {std::pair{telegram::kExpiryKey, c.expiry}, std::pair{telegram::kPairedAtKey, c.paired_at}}) {
        if (value == "<missing>")
          ASSERT_TRUE(database::delete_preference(key).ok());
        else
          set(key, value);
      }
      set(telegram::kBotTokenKey, c.token);
      set(telegram::kChatIdKey, c.chat_id);
      const std::size_t sent_before = relay_.requests().size();
      EXPECT_EQ(error_of(command, args), c.error.empty() ? "<ok>" : c.error) << command << " " << label;
      EXPECT_EQ(relay_.requests().size(), sent_before + (c.error.empty() ? 1 : 0)) << command << " " << label;
      EXPECT_EQ(stored(telegram::kChatIdKey), c.chat_after) << command << " " << label;
      if (c.error == telegram::kExpiredText) {
        EXPECT_EQ(stored(telegram::kPairedAtKey), "") << label;
        EXPECT_EQ(stored(telegram::kBotTokenKey), c.token) << label;
      }
    }
  }
}

TEST_F(TelegramSending, ImagesGoOutAsAPhotoFormUpToTenMebibytes) {
  std::string image(telegram::kMaxImageBytes, '\x89');
  image.replace(0, 4, "\xff\xd8\xff\xe0");
  ASSERT_EQ(ok("telegram_send_image", {{"imageBase64", base64_encode(image)}}), nullptr);
  const auto sent = relay_.requests_to("/sendPhoto");
  ASSERT_EQ(sent.size(), 1u);
  const auto& form = sent.front();
  EXPECT_TRUE(form.header("Content-Type")->starts_with("multipart/form-data; boundary="));
  ASSERT_EQ(form.form_parts.size(), 2u);
  EXPECT_EQ(form.form_parts[0].name, "chat_id");
  EXPECT_EQ(form.form_parts[0].content, std::to_string(kChatId));
  EXPECT_EQ(form.form_parts[1].name, "photo");
  EXPECT_EQ(form.form_parts[1].filename, "image.png");
  EXPECT_EQ(form.form_parts[1].content_type, "image/png");
  EXPECT_TRUE(form.form_parts[1].content == image) << "the bytes go out unchanged";

  EXPECT_EQ(error_of("telegram_send_image", {{"imageBase64", base64_encode(image + "x")}}),
            "Image exceeds 10MB limit");
  for (const std::string refused : {"data:image/png;base64,AAAA", "AAA", "AA==\n", "AB=="})
    EXPECT_EQ(error_of("telegram_send_image", {{"imageBase64", refused}}),
              base64_decode(refused).error_text())
        << refused;
  EXPECT_EQ(relay_.requests().size(), 1u);
}

TEST(TelegramPhotoForm, ItsBoundaryNeverOccursInTheImage) {
  const std::string image = "--tavrelo-telegram-photo-7d3c91e4a5b2\r\n--tavrelo-telegram-photo-7d3c91e4a5b2x";
  const auto form = telegram::photo_form_from_base64(7, base64_encode(image));
  ASSERT_TRUE(form.ok()) << form.error_text();
  const std::string boundary = form->content_type.substr(form->content_type.find('=') + 1);
  EXPECT_EQ(image.find(boundary), std::string::npos) << boundary;
  EXPECT_TRUE(form->body.starts_with("--" + boundary + "\r\n"));
  EXPECT_TRUE(form->body.ends_with("\r\n--" + boundary + "--\r\n"));
}

TEST_F(TelegramSending, RelayRefusalsAndOutagesReadWithoutTheToken) {
  relay_.set_bot_reply(
      "POST", "/sendMessage",
      {.status = 400, .body = std::string(R"({"ok":false,"description":"bot)") + kBotToken + "\"}"});
  EXPECT_EQ(error_of("telegram_send_text", {{"text", "x"}}),
            R"(Telegram API error: 400 Bad Request - {"ok":false,"description":"bot<redacted>"})");
  relay_.set_bot_reply("POST", "/sendPhoto",
                       {.status = 500, .body = "<html>oops</html>", .content_type = "text/html"});
  EXPECT_EQ(error_of("telegram_send_image", {{"imageBase64", "AAAA"}}),
            "Telegram API error: 500 Internal Server Error - <html>oops</html>");
  relay_.set_bot_reply("POST", "/sendMessage", {.status = 204});
  EXPECT_EQ(ok("telegram_send_text", {{"text", "x"}}), nullptr);

  set(telegram::kRelayUrlKey, "http://127.0.0.1:9");
  const std::string refused = error_of("telegram_send_text", {{"text", "x"}});
  EXPECT_TRUE(refused.starts_with("Network error: error sending request for url (http://127.0.0.1:9)"))
      << refused;
  EXPECT_EQ(refused.find(kBotToken), std::string::npos);
}

TEST_F(TelegramSending, DisconnectEmptiesTheLinkButKeepsTheLifetime) {
  set(telegram::kExpiryKey, "7d");
  set(telegram::kPairedAtKey, std::to_string(now_seconds()));
  set(telegram::kLastUpdateIdKey, "42");
  for (int round = 0; round < 2; ++round) EXPECT_EQ(ok("telegram_disconnect"), nullptr);
  for (auto key : {telegram::kBotTokenKey, telegram::kChatIdKey, telegram::kPairedAtKey})
    EXPECT_EQ(stored(key), "");
  EXPECT_EQ(stored(telegram::kExpiryKey), "7d");
  EXPECT_EQ(stored(telegram::kLastUpdateIdKey), "42");
  EXPECT_EQ(error_of("telegram_send_text", {{"text", "x"}}), "Telegram Bot Token not configured");
}

}  // namespace
}  // namespace tavrelo::testing
