#include "speech/read_aloud/host_synthesis.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/framework/framework_commands.h"
#include "platform/sim/sim_desktop.h"
#include "support/sim_platform.h"
#include "support/temp_dir.h"

namespace tavrelo::speech {
namespace {

// The machine's voice on the simulated desktop's output, whose clock stands still: what was
// queued stays queued until it is cancelled.
class HostSynthesisTest : public ::testing::Test {
 protected:
  HostSynthesisTest() {
    synthesis_.connect(
        std::shared_ptr<platform::SpeechSynthesizer>(platform_, &platform_->speech_synthesizer()),
        std::shared_ptr<platform::AudioOut>(platform_, &platform_->audio()));
  }

  tavrelo::testing::TempDir folder_;
  std::shared_ptr<platform::Platform> platform_ =
      tavrelo::testing::make_sim_platform(folder_, std::make_shared<ManualClock>());
  platform::sim::SimDesktop& desktop_ = *platform_->sim();
  HostSynthesis synthesis_;
};

TEST_F(HostSynthesisTest, SpeechIsQueuedOnTheOutputWithItsLength) {
  const auto first = synthesis_.speak("Tidak ada teks yang disorot.", "id-ID", 1.0f);
  const auto second = synthesis_.speak("Hello there.", "en", 1.5f);
  ASSERT_TRUE(first.ok()) << first.error_text();
  ASSERT_TRUE(second.ok()) << second.error_text();
  const auto played = desktop_.played_sounds();
  ASSERT_EQ(played.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(played[i].sample_rate, 22050u);
    EXPECT_EQ(played[i].channels, 1);
  }
  EXPECT_EQ(*first, played[0].frames * 1000 / 22050);
  EXPECT_EQ(*second, played[1].frames * 1000 / 22050);
  EXPECT_GT(*first, *second);
}

// An output that counts what its one sink was told.
struct CountingAudioOut final : platform::AudioOut {
  struct Counts {
    int appended = 0;
    int stopped = 0;
  };
  struct Sink final : platform::AudioSink {
    explicit Sink(std::shared_ptr<Counts> counts) : counts(std::move(counts)) {}
    void append(platform::Sound) override { ++counts->appended; }
    void pause() override {}
    void resume() override {}
    void stop() override { ++counts->stopped; }
    void set_speed(double) override {}
    bool empty() override { return true; }
    std::shared_ptr<Counts> counts;
  };
  Result<std::unique_ptr<platform::AudioSink>> open_sink() override {
    ++opened;
    return std::unique_ptr<platform::AudioSink>(std::make_unique<Sink>(counts));
  }
  std::shared_ptr<Counts> counts = std::make_shared<Counts>();
  int opened = 0;
};

TEST_F(HostSynthesisTest, CancelStopsTheOutputAndLaterSpeechStillPlays) {
  auto audio = std::make_shared<CountingAudioOut>();
  synthesis_.connect(
      std::shared_ptr<platform::SpeechSynthesizer>(platform_, &platform_->speech_synthesizer()), audio);
  synthesis_.cancel();  // nothing to stop yet
  ASSERT_TRUE(synthesis_.speak("A sentence that is still playing.", "en", 1.0f).ok());
  synthesis_.cancel();
  EXPECT_EQ(audio->counts->stopped, 1);
  ASSERT_TRUE(synthesis_.speak("Spoken after the cancel.", "en", 1.0f).ok()) << "a cancel is not sticky";
  EXPECT_EQ(audio->counts->appended, 2);
  EXPECT_EQ(audio->opened, 1) << "one sink keeps the queue";
}

TEST_F(HostSynthesisTest, WhatCannotBeSpokenFailsAndPlaysNothing) {
  const struct {
    const char* name;
    std::string text;
    std::string language;
    std::string error;
  } cases[] = {
      {"too long", std::string(kMaxSpokenTextBytes + 1, 'a'), "en", std::string(kSpokenTextTooLong)},
      {"no voice", "Bonjour", "fr", platform::kSynthesisLanguageNotSupported},
  };
  for (const auto& c : cases) {
    const auto spoken = synthesis_.speak(c.text, c.language, 1.0f);
    ASSERT_FALSE(spoken.ok()) << c.name;
    EXPECT_EQ(spoken.error_text(), c.error) << c.name;
  }
  EXPECT_EQ(synthesis_.speak(" \n ", "fr", 1.0f).value(), 0u) << "a blank text speaks nothing";
  EXPECT_TRUE(desktop_.played_sounds().empty());

  desktop_.remove_audio_device(true);
  const auto no_device = synthesis_.speak("Hello.", "en", 1.0f);
  ASSERT_FALSE(no_device.ok());
  EXPECT_EQ(no_device.error_text().rfind("No audio output device found: ", 0), 0u) << no_device.error_text();

  HostSynthesis unconnected;
  EXPECT_EQ(unconnected.speak("Hello.", "en", 1.0f).error_text(), kSynthesisUnavailable);
}

TEST_F(HostSynthesisTest, ThePagesReachItThroughTheFrameworkCommands) {
  host_synthesis().connect(
      std::shared_ptr<platform::SpeechSynthesizer>(platform_, &platform_->speech_synthesizer()),
      std::shared_ptr<platform::AudioOut>(platform_, &platform_->audio()));
  host::FrameworkCommands commands;
  host::add_speech_synthesis_commands(commands);
  const auto spoken = commands.call("speech-overlay", "plugin:speech-synthesis|speak",
                                    {{"text", "Halo"}, {"lang", "id"}, {"rate", 1}});
  ASSERT_TRUE(spoken.ok()) << spoken.error_text();
  EXPECT_GT((*spoken)["duration_ms"].get<std::uint64_t>(), 0u);
  EXPECT_EQ(commands.call("speech-overlay", "plugin:speech-synthesis|cancel", Json::object()).value(),
            nullptr);

  const std::pair<Json, const char*> refused[] = {
      {Json::object(), "text must be a text"},
      {{{"text", 3}}, "text must be a text"},
      {{{"text", "Hi"}, {"lang", 1}}, "lang must be a text"},
      {{{"text", "Hi"}, {"rate", "fast"}}, "rate must be a number"},
  };
  for (const auto& [arguments, error] : refused)
    EXPECT_EQ(commands.call("speech-overlay", "plugin:speech-synthesis|speak", arguments).error_text(), error)
        << arguments.dump();
  EXPECT_EQ(desktop_.played_sounds().size(), 1u);
  host_synthesis().connect(nullptr, nullptr);
}

}  // namespace
}  // namespace tavrelo::speech
