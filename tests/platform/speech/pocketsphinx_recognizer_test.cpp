#include "platform/speech/pocketsphinx_recognizer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sim/facilities/sim_speech_recognizer.h"
#include "support/temp_dir.h"
#include "utils/clock.h"

namespace tavrelo::platform {
namespace {

using namespace std::chrono_literals;

constexpr const char* kGrammar =
    "#JSGF V1.0;\n"
    "grammar household;\n"
    "public <command> = (open | close) the (door | window) | turn (on | off) the light;\n";

// What a session reported, for a test to wait on.
class Results {
 public:
  RecognitionSink sink() {
    return [this](const RecognitionResult& result) {
      std::lock_guard lock(mutex_);
      results_.push_back(result);
      arrived_.notify_all();
    };
  }
  std::optional<RecognitionResult> wait_final() {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, 60s, [this] { return !results_.empty() && results_.back().is_final; });
    if (results_.empty() || !results_.back().is_final) return std::nullopt;
    return results_.back();
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<RecognitionResult> results_;
};

class PocketsphinxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(temp_ / "household.gram") << kGrammar;
    model_.grammar = temp_ / "household.gram";
  }

  // The phrase spoken by espeak-ng, as 16 kHz mono samples.
  std::vector<float> spoken(const std::string& phrase) {
    const auto wav = temp_ / "spoken.wav";
    const auto raw = temp_ / "spoken.raw";
    const std::string command = "espeak-ng -s 140 -w '" + wav.string() + "' '" + phrase + "' && sox '" +
                                wav.string() + "' -r 16000 -c 1 -b 16 -e signed-integer '" + raw.string() +
                                "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> samples;
    std::int16_t value = 0;
    while (in.read(reinterpret_cast<char*>(&value), sizeof value)) samples.push_back(value / 32768.0f);
    return samples;
  }

  testing::TempDir temp_;
  PocketsphinxModel model_;
};

TEST_F(PocketsphinxTest, SpokenCommandsAreRecognisedUnderTheGrammar) {
  PocketsphinxRecognizer recognizer(model_);
  for (const std::string phrase : {"open the window", "turn off the light"}) {
    const std::vector<float> samples = spoken(phrase);
    ASSERT_GT(samples.size(), 8000u);
    Results results;
    auto session = recognizer.start("en-US", results.sink());
    ASSERT_TRUE(session.ok()) << session.error_text();
    // In batches, as a page sends them.
    for (std::size_t at = 0; at < samples.size(); at += 4000)
      (*session)->push_audio(
          std::span(samples).subspan(at, std::min<std::size_t>(4000, samples.size() - at)));
    (*session)->finish();
    const auto final_result = results.wait_final();
    ASSERT_TRUE(final_result.has_value());
    EXPECT_EQ(final_result->transcript, phrase);
    ASSERT_FALSE(final_result->alternatives.empty());
    EXPECT_EQ(final_result->alternatives.front(), phrase);
  }
}

TEST_F(PocketsphinxTest, OnlyEnglishHasAModel) {
  PocketsphinxRecognizer recognizer(model_);
  for (const char* language : {"id-ID", "de", "", "english"})
    EXPECT_EQ(recognizer.start(language, [](const RecognitionResult&) {}).error_text(), kLanguageNotSupported)
        << language;
  for (const char* language : {"en", "EN-us", "en_GB"})
    EXPECT_TRUE(is_english_language(language)) << language;
}

TEST_F(PocketsphinxTest, SilenceFinishesWithAnEmptyTranscript) {
  PocketsphinxRecognizer recognizer(model_);
  Results results;
  auto session = recognizer.start("en", results.sink());
  ASSERT_TRUE(session.ok()) << session.error_text();
  (*session)->push_audio(std::vector<float>(16000, 0.0f));
  (*session)->finish();
  (*session)->push_audio(std::vector<float>(16000, 0.5f));  // after the end: dropped
  const auto final_result = results.wait_final();
  ASSERT_TRUE(final_result.has_value());
  EXPECT_TRUE(final_result->transcript.empty());
}

// Told a grammar, the simulated desktop's recognizer decodes what it hears, not the script; told
// none again, it follows the script whatever the audio.
TEST_F(PocketsphinxTest, TheSimulatedRecognizerDecodesAudioOnlyWhileItHasAGrammar) {
  sim::DesktopCore core(std::make_shared<RealClock>());
  core.recognition_script = {"scripted words"};
  sim::SimSpeechRecognizer recognizer(core);
  const std::vector<float> samples = spoken("close the door");
  const auto heard = [&] {
    Results results;
    auto session = recognizer.start("en-US", results.sink());
    EXPECT_TRUE(session.ok()) << session.error_text();
    if (!session.ok()) return std::string("<no session>");
    (*session)->push_audio(samples);
    (*session)->finish();
    const auto final_result = results.wait_final();
    return final_result ? final_result->transcript : std::string("<no final result>");
  };
  core.recognition_grammar = *model_.grammar;
  EXPECT_EQ(heard(), "close the door");
  core.recognition_grammar.reset();
  EXPECT_EQ(heard(), "scripted words");
}

}  // namespace
}  // namespace tavrelo::platform
