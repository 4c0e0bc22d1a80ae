#include <gtest/gtest.h>

#include "commands/router/router.h"
#include "commands/speech/speech_processing_commands.h"
#include "services/voice_actions/installed_host.h"
#include "services/voice_actions/voice_action_fixture.h"

namespace tavrelo::voice_actions::tests {
namespace {

class ProcessingCommandsTest : public VoiceActionTest {
 protected:
  ProcessingCommandsTest() {
    auto registry = std::make_shared<commands::CommandRegistry>();
    commands::register_speech_processing_commands(*registry);
    router_ = std::make_unique<commands::Router>(std::move(registry), runtime_);
    // The fixture owns the host; the registry only borrows it.
    set_voice_action_host(std::shared_ptr<VoiceActionHost>(std::shared_ptr<void>(), &host_));
  }
  ~ProcessingCommandsTest() override {
    runtime_.wait_idle();
    set_voice_action_host(nullptr);
  }

  Result<Json> call(const std::string& command, Json args) {
    return router_->invoke_and_wait({"main", command, std::move(args)});
  }

  runtime::Runtime runtime_{2, 2};
  std::unique_ptr<commands::Router> router_;
};

TEST_F(ProcessingCommandsTest, CategoriesDefaultPerCommandAndResultsKeepTheirKeyOrder) {
  host_.current_settings.transcription_mode = "verbatim";
  auto dictated =
      call("speech_process_dictation", {{"rawTranscription", "hello comma world"}, {"durationMs", 0}});
  ASSERT_TRUE(dictated.ok()) << dictated.error_text();
  EXPECT_EQ(dictated.value().dump(),
            R"({"action":"dictate","transcription":"hello comma world","final_text":"hello , world",)"
            R"("duration_ms":0,"word_count":3,"wpm":130.0,"category":"Other"})");

  auto empty_category = call("speech_process_dictation",
                             {{"rawTranscription", "hi"}, {"durationMs", 60'000}, {"category", ""}});
  ASSERT_TRUE(empty_category.ok());
  EXPECT_EQ(empty_category.value()["category"], "");
  EXPECT_EQ(empty_category.value()["wpm"], 1.0);

  server_.set_generated_pieces({"Four."});
  auto asked = call("speech_process_ask_anything", {{"rawQuery", "two plus two"}, {"durationMs", -5}});
  ASSERT_TRUE(asked.ok()) << asked.error_text();
  EXPECT_EQ(asked.value()["category"], "AI Assistants");
  EXPECT_EQ(asked.value()["duration_ms"], -5);
  EXPECT_EQ(asked.value()["wpm"], 140.0);
  // No session: nothing is withheld as stale.
  EXPECT_EQ(host_.notes_starting("speech://ask-anything-completed").size(), 1u);
}

TEST_F(ProcessingCommandsTest, TranslationPassesTheAppContextOnlyWhenGiven) {
  server_.set_generated_pieces({"Halo."});
  auto plain = call(
      "speech_process_translation",
      {{"rawTranscription", "hello"}, {"targetLang", "id"}, {"durationMs", 1000}, {"appContext", nullptr}});
  ASSERT_TRUE(plain.ok()) << plain.error_text();
  EXPECT_EQ(plain.value()["action"], "translate");
  EXPECT_EQ(plain.value()["category"], "Other");
  auto with_app = call(
      "speech_process_translation",
      {{"rawTranscription", "hello"}, {"targetLang", "en"}, {"durationMs", 1000}, {"appContext", "Slack"}});
  ASSERT_TRUE(with_app.ok());

  const auto sent = generate_requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].json()["system"].get<std::string>().find("Active in"), std::string::npos);
  EXPECT_TRUE(sent[0].json()["prompt"].get<std::string>().starts_with("Source Language: English"));
  EXPECT_TRUE(sent[1].json()["prompt"].get<std::string>().starts_with(
      "Active App: Slack\nSource Language: Indonesian"));
}

TEST_F(ProcessingCommandsTest, BadArgumentsFailBeforeAnythingRuns) {
  const std::pair<const char*, Json> cases[] = {
      {"speech_process_translation", {{"rawTranscription", "hello"}, {"durationMs", 1}}},
      {"speech_process_dictation", {{"rawTranscription", "hello"}}},
      {"speech_process_dictation", {{"rawTranscription", 5}, {"durationMs", 1}}},
      {"speech_process_ask_anything", {{"rawQuery", "hi"}, {"durationMs", 1.5}}},
  };
  for (const auto& [command, args] : cases) {
    auto result = call(command, args);
    EXPECT_FALSE(result.ok()) << command << " " << args.dump();
  }
  EXPECT_NE(call("speech_process_translation", {{"rawTranscription", "hello"}, {"durationMs", 1}})
                .error_text()
                .find("targetLang"),
            std::string::npos);
  EXPECT_TRUE(history().empty());
  EXPECT_TRUE(host_.notes().empty());

  set_voice_action_host(nullptr);
  EXPECT_EQ(call("speech_process_dictation", {{"rawTranscription", "hello"}, {"durationMs", 1}}).error_text(),
            kVoiceActionsUnavailable);
}

TEST_F(ProcessingCommandsTest, NoiseGivesTheEmptyResultNotAnError) {
  auto result = call("speech_process_dictation", {{"rawTranscription", "..."}, {"durationMs", 900}});
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.value().dump(),
            R"({"action":"dictate","transcription":"","final_text":"","duration_ms":900,"word_count":0,)"
            R"("wpm":0.0,"category":"Other"})");
}

}  // namespace
}  // namespace tavrelo::voice_actions::tests
