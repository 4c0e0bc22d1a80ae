#include "clipboard/history/image_text_recognition.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "clipboard/support/history_fixture.h"
#include "clipboard/history/history_store.h"
#include "database/blur_list.h"
#include "database/secret_preferences.h"
#include "fakes/fake_model_server.h"
#include "platform/image_codec.h"
#include "utils/base64.h"

namespace tavrelo::clipboard {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kCopiedImage = "[Image copied]";

std::string png_base64(std::uint32_t width, std::uint32_t height) {
  platform::RgbaImage image{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4, 0x7F)};
  return base64_encode(platform::encode_png(image).value());
}

// The history with the fake model server as the vision engine, and the queue emptied.
class ImageTextRecognitionTest : public tests::HistoryTest {
 protected:
  void SetUp() override {
    HistoryTest::SetUp();
    while (ocr_queue().try_receive()) {
    }
    set_preference("ollama_url", server_.base_url());
    set_preference("ocr_vision_model", "vision-model");
    set_preference("embed_model", "embed-model");
  }

  std::int64_t copy_image(std::uint32_t width = 40, std::uint32_t height = 20) {
    auto id = add_clipboard_entry({std::string(kCopiedImage), "Image", "paint.exe", png_base64(width, height),
                                   std::nullopt, std::nullopt});
    EXPECT_TRUE(id.ok()) << id.error_text();
    return id.ok() ? *id : 0;
  }

  // Runs the worker until what the queue holds was read and stored; the log lines meanwhile.
  std::string recognise_queued() {
    ::testing::internal::CaptureStderr();
    {
      ClipboardOcrWorker worker;
      EXPECT_TRUE(worker.running());
      EXPECT_TRUE(ocr_queue().wait_drained(10s));
      runtime::process_runtime().wait_idle();
    }
    return ::testing::internal::GetCapturedStderr();
  }

  std::vector<std::string> entry(std::int64_t id) {
    const auto found = rows(
        "SELECT content, embedding IS NOT NULL FROM clipboard_history WHERE id = " + std::to_string(id), 2);
    return found.empty() ? std::vector<std::string>{} : found.front();
  }

  std::vector<std::string> untouched() const { return {std::string(kCopiedImage), "0"}; }

  fakes::FakeModelServer server_;
};

TEST_F(ImageTextRecognitionTest, ACopiedImageEndsAsItsRecognisedTextWithAVector) {
  server_.set_vision_reply("  Invoice 42\nTotal: 17.50 \n");
  const std::int64_t id = copy_image(3000, 1000);
  const std::string log = recognise_queued();

  EXPECT_EQ(entry(id), (std::vector<std::string>{"[Image OCR] Invoice 42\nTotal: 17.50", "1"}));

  const auto asked = server_.requests_to("/api/generate");
  ASSERT_EQ(asked.size(), 1u);
  const auto body = asked[0].json();
  EXPECT_EQ(body.at("model"), "vision-model");
  EXPECT_EQ(body.at("prompt"),
            "Extract all text from this image exactly as written. If there is no readable text at all, reply "
            "with exactly 'NO_TEXT'. Do not describe the image layout or visual elements.");
  EXPECT_FALSE(body.contains("system"));
  EXPECT_FALSE(body.contains("options"));
  EXPECT_EQ(body.at("stream"), false);
  ASSERT_EQ(body.at("images").size(), 1u);
  const auto sent = base64_decode(body.at("images")[0].get<std::string>()).value();
  ASSERT_GT(sent.size(), 2u);
  EXPECT_EQ(sent[0], 0xFF) << "a JPEG";
  EXPECT_EQ(sent[1], 0xD8);
  const auto picture = platform::decode_image(sent).value();
  EXPECT_EQ(picture.width, 1024u);
  EXPECT_EQ(picture.height, 341u);

  const auto embedded = server_.requests_to("/api/embed");
  ASSERT_EQ(embedded.size(), 1u);
  EXPECT_EQ(embedded[0].json().at("model"), "embed-model");
  EXPECT_EQ(embedded[0].json().at("input"), fakes::FakeJson::array({"Invoice 42\nTotal: 17.50"}))
      << "the text alone, without the prefix";

  EXPECT_EQ(log.find("Invoice"), std::string::npos) << "no recognised text in the log:\n" << log;
  EXPECT_EQ(log.find(body.at("images")[0].get<std::string>().substr(0, 24)), std::string::npos)
      << "no image data in the log";
}

TEST_F(ImageTextRecognitionTest, EntriesKeepTheirContentWhenNothingIsRecognised) {
  struct Case {
    std::string name;
    std::function<void()> arrange;
    std::size_t requests;
    std::string logged;  // empty: nothing in particular
  };
  const Case cases[] = {
      {"recognition switched off", [this] { set_preference("ocr_enabled", "false"); }, 0, ""},
      {"NO_TEXT with a full stop", [this] { server_.set_vision_reply("NO_TEXT."); }, 1, ""},
      {"NO_TEXT inside a sentence", [this] { server_.set_vision_reply("I see NO_TEXT in this picture"); }, 1,
       ""},
      {"a blank reply", [this] { server_.set_vision_reply(" \n\t "); }, 1, ""},
      {"a failed request",
       [this] {
         server_.script_always("/api/generate", fakes::ScriptedReply{500, R"({"error":"boom"})"});
       },
       1, "OCR extraction failed (model unavailable or error): Ollama API error (status 500"},
      {"a missing vision model", [this] { server_.set_missing_model("vision-model"); }, 1,
       "OCR extraction failed (model unavailable or error): "},
  };
  for (const Case& c : cases) {
    server_.reset();
    set_preference("ocr_enabled", "true");
    c.arrange();
    exec("DELETE FROM clipboard_history");
    const std::int64_t id = copy_image();
    const std::string log = recognise_queued();
    EXPECT_EQ(entry(id), untouched()) << c.name;
    EXPECT_EQ(server_.requests_to("/api/generate").size(), c.requests) << c.name;
    EXPECT_TRUE(server_.requests_to("/api/embed").empty()) << c.name;
    if (!c.logged.empty()) {
      EXPECT_NE(log.find(c.logged), std::string::npos) << c.name << "\n" << log;
    }
  }
}

TEST_F(ImageTextRecognitionTest, AnImageThatDoesNotDecodeIsLoggedByItsIdAndNeverSent) {
  auto id =
      add_clipboard_entry({std::string(kCopiedImage), "Image", "paint.exe",
                           base64_encode(std::string_view("not an image")), std::nullopt, std::nullopt});
  ASSERT_TRUE(id.ok());
  const std::string log = recognise_queued();
  EXPECT_NE(log.find("OCR Error: Invalid base64 image for clipboard_id " + std::to_string(*id)),
            std::string::npos)
      << log;
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_EQ(entry(*id), untouched());
}

TEST_F(ImageTextRecognitionTest, AQuotaErrorPausesNothingTheNextImageIsStillRead) {
  server_.script_once("/api/generate", fakes::ScriptedReply{429, R"({"error":"rate limit"})"});
  server_.set_vision_reply("second picture");
  const std::int64_t first = copy_image(30, 10);
  const std::int64_t second = copy_image(10, 30);
  const std::string log = recognise_queued();

  EXPECT_NE(
      log.find("Background OCR image analysis paused (AI quota/rate limit reached): Ollama API error (status "
               "429"),
      std::string::npos)
      << log;
  EXPECT_EQ(entry(first), untouched());
  EXPECT_EQ(entry(second), (std::vector<std::string>{"[Image OCR] second picture", "1"}));
  EXPECT_EQ(server_.requests_to("/api/generate").size(), 2u);
}

TEST_F(ImageTextRecognitionTest, CopiesWhileTheWorkerIsAwayQueueOnlyThree) {
  std::vector<std::int64_t> ids;
  for (std::uint32_t n = 1; n <= 5; ++n) ids.push_back(copy_image(10 + n, 10));
  EXPECT_EQ(count("SELECT COUNT(*) FROM clipboard_history"), 5) << "every copy is stored";
  recognise_queued();
  EXPECT_EQ(server_.requests_to("/api/generate").size(), 3u);
  for (std::size_t n = 0; n < ids.size(); ++n)
    EXPECT_EQ(entry(ids[n])[0], n < 3 ? "[Image OCR] Invoice 42\nTotal: 17.50" : std::string(kCopiedImage))
        << n;
}

TEST_F(ImageTextRecognitionTest, ASecretInThePictureIsMaskedOrProtectedButNeverStoredInTheClear) {
  server_.set_vision_reply("Login\npassword: hunter22");

  // Masking on (the default): the stored text is the masked one.
  const std::int64_t masked = copy_image(11, 11);
  recognise_queued();
  EXPECT_EQ(entry(masked), (std::vector<std::string>{"[Image OCR] Login\npa[REDACTED]", "1"}));

  // Masking off: the clipboard's own rule protects, tags and blurs it.
  set_preference("ai_privacy_masking", "false");
  server_.reset();
  server_.set_vision_reply("Login\npassword: hunter22");
  const std::int64_t protected_id = copy_image(12, 12);
  recognise_queued();
  const auto stored = entry(protected_id);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_TRUE(stored[0].starts_with("dpapi:")) << stored[0];
  EXPECT_EQ(database::secret_protector()->unprotect(stored[0]), "[Image OCR] Login\npassword: hunter22");
  EXPECT_EQ(stored[1], "1");
  EXPECT_EQ(rows("SELECT tag FROM clipboard_entry_tags WHERE entry_id = " + std::to_string(protected_id), 1),
            (std::vector<std::vector<std::string>>{{"sensitive"}}));
  const auto blurred = database::blurred_items();
  EXPECT_NE(std::find(blurred.begin(), blurred.end(),
                      database::BlurredItem{"clipboard", std::to_string(protected_id)}),
            blurred.end());
  const auto embedded = server_.requests_to("/api/embed");
  ASSERT_EQ(embedded.size(), 1u);
  EXPECT_EQ(embedded[0].body.find("hunter22"), std::string::npos) << "the vector is of the masked text";
  EXPECT_EQ(database_bytes().find("hunter22"), std::string::npos);
}

TEST_F(ImageTextRecognitionTest, WithoutAnEmbeddingTheTextIsStillStored) {
  server_.script_always("/api/embed", fakes::ScriptedReply{500, R"({"error":"no embedding model"})"});
  const std::int64_t id = copy_image();
  const std::string log = recognise_queued();
  EXPECT_EQ(entry(id), (std::vector<std::string>{"[Image OCR] Invoice 42\nTotal: 17.50", "0"}));
  EXPECT_NE(log.find("Failed to generate embedding for OCR text: "), std::string::npos) << log;
}

}  // namespace
}  // namespace tavrelo::clipboard
