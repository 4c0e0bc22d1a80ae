#include "platform/x11/alsa_audio_out.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/temp_dir.h"

namespace tavrelo::platform::x11 {
namespace {

using namespace std::chrono_literals;

// Waits until the sink has played everything, for at most ten seconds.
bool played_out(AudioSink& sink) {
  for (int i = 0; i < 1000; ++i) {
    if (sink.empty()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

Sound tone(std::size_t frames, std::uint16_t channels) {
  return Sound{.name = "tone",
               .sample_rate = 44'100,
               .channels = channels,
               .samples = std::vector<float>(frames * channels, 0.25f)};
}

TEST(AlsaAudioOut, EverySampleReachesTheDevice) {
  testing::TempDir temp;
  const auto written = temp / "played.raw";
  AlsaAudioOut out("file:'" + written.string() + "',raw");
  auto sink = out.open_sink();
  ASSERT_TRUE(sink.ok()) << sink.error_text();
  (*sink)->append(tone(793, 1));
  (*sink)->append(tone(100, 2));
  ASSERT_TRUE(played_out(**sink));
  sink->reset();  // closes the device, which flushes the file
  EXPECT_EQ(std::filesystem::file_size(written), (793 + 200) * sizeof(float));
}

TEST(AlsaAudioOut, StopDropsTheQueueAndAMissingDeviceIsAnError) {
  AlsaAudioOut out("null");
  auto sink = out.open_sink();
  ASSERT_TRUE(sink.ok()) << sink.error_text();
  (*sink)->pause();
  (*sink)->append(tone(44'100, 1));
  EXPECT_FALSE((*sink)->empty());
  (*sink)->stop();
  EXPECT_TRUE(played_out(**sink));

  auto missing = AlsaAudioOut("no_such_device_here").open_sink();
  ASSERT_FALSE(missing.ok());
  EXPECT_TRUE(missing.error_text().starts_with("ALSA device 'no_such_device_here': ")) << missing.error_text();
}

}  // namespace
}  // namespace tavrelo::platform::x11
