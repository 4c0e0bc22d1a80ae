#include <gtest/gtest.h>

#include "fakes/fake_model_server.h"
#include "platform/image_codec.h"
#include "support/sim_program_fixture.h"
#include "utils/base64.h"

// Pictures through the real program on the simulated desktop: text read from copied images with
// the fake model server's vision reply, and the screen capture command.
namespace tavrelo::testing {
namespace {

class VisionCli : public SimProgramTest {
 protected:
  void SetUp() override {
    invoke("set_preference", {{"key", "ollama_url"}, {"value", server_.base_url()}});
    invoke("set_preference", {{"key", "embed_model"}, {"value", "embed-model"}});
  }

  std::vector<std::string> history_texts() {
    std::vector<std::string> texts;
    for (const auto& entry :
         nlohmann::json::parse(invoke("get_clipboard_history", {{"includeImages", false}})))
      texts.push_back(entry.at("content").get<std::string>());
    return texts;
  }

  fakes::FakeModelServer server_;
};

TEST_F(VisionCli, ACopiedImageIsFoundByTheTextInIt) {
  server_.set_vision_reply("Quarterly report\nRevenue up 12%");
  sim("app paint.exe\nclipimage 3000 1000\nwait 400\n");

  EXPECT_EQ(history_texts(), std::vector<std::string>{"[Image OCR] Quarterly report\nRevenue up 12%"});
  const auto asked = server_.requests_to("/api/generate");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].json().at("model"), "llava:latest");
  EXPECT_EQ(server_.requests_to("/api/embed").size(), 1u);
  const auto found = nlohmann::json::parse(invoke("get_clipboard_history", {{"search", "Revenue"}}));
  EXPECT_EQ(found.size(), 1u);
}

TEST_F(VisionCli, AScreenshotOfALaptopScreenIsScaledForTheModelAndTheProgramCarriesOn) {
  server_.set_vision_reply("Inbox (3)");
  sim("app notepad.exe\nclipimage 1366 768\nwait 4000\n");

  const auto asked = server_.requests_to("/api/generate");
  ASSERT_EQ(asked.size(), 1u);
  const auto sent = base64_decode(asked[0].json().at("images").at(0).get<std::string>());
  ASSERT_TRUE(sent.ok());
  const auto picture = platform::decode_image(*sent);
  ASSERT_TRUE(picture.ok()) << picture.error_text();
  EXPECT_EQ(picture->width, 1024u);
  EXPECT_EQ(picture->height, 576u);
  EXPECT_EQ(history_texts(), std::vector<std::string>{"[Image OCR] Inbox (3)"});
}

TEST_F(VisionCli, RecognitionSwitchedOffOrAFailingServerLeavesTheImageEntryAsItWas) {
  invoke("set_preference", {{"key", "ocr_enabled"}, {"value", "false"}});
  sim("app paint.exe\nclipimage 64 32\nwait 400\n");
  EXPECT_TRUE(server_.requests().empty());

  invoke("set_preference", {{"key", "ocr_enabled"}, {"value", "true"}});
  server_.script_always("/api/generate", fakes::ScriptedReply{503, R"({"error":"busy"})"});
  sim("app paint.exe\nclipimage 32 64\nwait 400\n");
  EXPECT_EQ(server_.requests_to("/api/generate").size(), 1u);
  for (const auto& text : history_texts()) EXPECT_EQ(text.find("[Image OCR]"), std::string::npos) << text;
}

TEST_F(VisionCli, TheScreenCaptureCommandAnswersAPngDataAddressOrTheFailureText) {
  const auto picture = nlohmann::json::parse(invoke("capture_screen_base64", nlohmann::json::object()));
  ASSERT_TRUE(picture.is_string());
  EXPECT_TRUE(picture.get<std::string>().starts_with("data:image/png;base64,iVBORw0KGgo"));

  const struct {
    const char* line;
    const char* error;
  } failures[] = {
      {"fail monitors", "Failed to get monitors: Monitor enumeration failed"},
      {"fail capture", "Failed to capture screen: Screen capture failed"},
  };
  for (const auto& failure : failures) {
    const auto output = program_.run({"sim", "--data-dir", data_.string()},
                                     std::string(failure.line) + "\ninvoke capture_screen_base64\n");
    EXPECT_NE(output.exit_code, 0) << failure.line;
    EXPECT_NE(output.err.find(failure.error), std::string::npos) << failure.line << ": " << output.err;
  }
}

TEST_F(VisionCli, NormalizingAGivenShorthandTypesItsRewriteIntoTheFocusedApplication) {
  server_.set_generated_pieces({"Hasil: Saya sudah di jalan."});
  const std::string typed =
      sim("app notepad.exe\ninvoke normalize_selected_shorthand_cmd {\"text\":\"sy sdh otw\"}\n");
  EXPECT_NE(typed.find("Saya sudah di jalan."), std::string::npos) << typed;
  const auto asked = server_.requests_to("/api/generate");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].json().at("prompt").get<std::string>().ends_with("\n\nInput: sy sdh otw\nHasil:"));

  const auto blank = program_.run(
      {"invoke", "normalize_selected_shorthand_cmd", R"({"text":"   "})", "--data-dir", data_.string()});
  EXPECT_NE(blank.exit_code, 0);
  EXPECT_NE(blank.err.find("Selected text is empty"), std::string::npos) << blank.err;
}

}  // namespace
}  // namespace tavrelo::testing
