#include "platform/x11/alsa_audio_out.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Standard error's text while `work` runs.
template <typename Work>
std::string standard_error_of(Work&& work) {
  testing::TempDir temp;
  const auto file = temp / "stderr.txt";
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  const int captured = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(captured, STDERR_FILENO);
  ::close(captured);
  work();
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Without a sound device every sound fails to open: the failure is told once, in the program's
// own words, and ALSA's library adds nothing of its own.
TEST(AlsaAudioOut, AMissingDeviceIsToldOnceAndALSASaysNothing) {
  AlsaAudioOut out("no_such_device_here");
  const std::string told = standard_error_of([&] {
    for (int sound = 0; sound < 3; ++sound) EXPECT_FALSE(out.open_sink().ok());
  });
  EXPECT_EQ(told.find("ALSA lib"), std::string::npos) << told;
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
  EXPECT_NE(told.find("[AUDIO] No sound output: ALSA device 'no_such_device_here'"), std::string::npos)
      << told;
}

}  // namespace
}  // namespace tavrelo::platform::x11
