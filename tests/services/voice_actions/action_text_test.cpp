#include <gtest/gtest.h>

#include "services/voice_actions/action_figures.h"
#include "services/voice_actions/voice_commands.h"

namespace tavrelo::voice_actions {
namespace {

TEST(VoiceCommands, SpokenPunctuationBecomesCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      // The spaces around each phrase stay.
      {"hello comma world full stop new paragraph thanks", "hello , world . \n\n thanks"},
      {"jam titik dua tiga puluh", "jam : tiga puluh"},
      {"satu titik koma dua titik baru tiga", "satu ; dua .\n tiga"},
      {"selesai titik", "selesai ."},
      {"Question Mark and QUESTION MARK", "? and ?"},
      {"bullet point milk", "\n\xE2\x80\xA2  milk"},
      {"open quote hi close quote", "\" hi \""},
      // Whole words only: neither "commander" nor "periodic" holds a command.
      {"the commander was periodic", "the commander was periodic"},
      {"semicolon colon", "; :"},
  };
  for (const auto& [spoken, written] : cases) EXPECT_EQ(apply_voice_commands(spoken), written) << spoken;
}

TEST(ActionFigures, AnswerLengthFollowsTheWords) {
  const std::pair<std::string, int> cases[] = {
      {"", 64},
      {"one two three", 64},
      {std::string(20 * 4, 'a'), 64},
      {"a b c d e f g h i j k l m n o p q", 68},
  };
  for (const auto& [text, predict] : cases)
    EXPECT_EQ(refinement_options(text)["num_predict"], predict) << text;
  std::string long_text;
  for (int i = 0; i < 300; ++i) long_text += "word ";
  EXPECT_EQ(refinement_options(long_text)["num_predict"], 1024);
}

TEST(ActionFigures, SpeedOverTheRecordingOrTheFallback) {
  EXPECT_DOUBLE_EQ(words_per_minute(25, 20'000, 140.0), 75.0);
  EXPECT_DOUBLE_EQ(words_per_minute(25, 0, 130.0), 130.0);
  EXPECT_DOUBLE_EQ(words_per_minute(25, 600, 130.0), 130.0);  // 0.01 minutes is not enough
  EXPECT_DOUBLE_EQ(round_to_tenth(words_per_minute(7, 3'000, 130.0)), 140.0);
  EXPECT_DOUBLE_EQ(round_to_tenth(words_per_minute(10, 7'000, 130.0)), 85.7);
  EXPECT_EQ(count_words("  one\ttwo\nthree  "), 3u);
}

TEST(ActionFigures, ModelAnswersLoseQuotesAndSpace) {
  const std::pair<const char*, const char*> cases[] = {
      {"  \"Hello there.\"\n", "Hello there."}, {"\"\"", ""},       {"  \" \"  ", ""},
      {"He said \"hi\"", "He said \"hi"},       {"plain", "plain"},
  };
  for (const auto& [answer, tidied] : cases) EXPECT_EQ(tidy_model_answer(answer), tidied) << answer;
}

TEST(ActionFigures, ImageRefusalsAreRecognised) {
  EXPECT_TRUE(is_image_rejection("Ollama API error (status 500): model does not support images"));
  EXPECT_TRUE(is_image_rejection("this model has no VISION encoder"));
  EXPECT_FALSE(is_image_rejection("error sending request: connection refused"));
}

}  // namespace
}  // namespace tavrelo::voice_actions
