#include "platform/x11/alsa_audio_out.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>

#include "utils/log.h"

namespace tavrelo::platform::x11 {

namespace {

struct PcmClose {
  void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};
using Pcm = std::unique_ptr<snd_pcm_t, PcmClose>;

constexpr std::string_view kAudioLogTarget = "tavrelo_lib::platform::audio";

// ALSA's library writes its reasons for a failed open to standard error, eight lines on a machine
// without a sound card, for every sound: they go nowhere, and the program logs the failure once.
void quiet_alsa_errors(const char*, int, const char*, int, const char*, ...) {}

void silence_alsa_library() {
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(quiet_alsa_errors); });
}

// Frames per write: short enough that stop and pause act within a few milliseconds.
constexpr snd_pcm_uframes_t kFramesPerWrite = 512;
constexpr unsigned int kLatencyMicroseconds = 100'000;

class AlsaAudioSink final : public AudioSink {
 public:
  explicit AlsaAudioSink(Pcm pcm) : pcm_(std::move(pcm)) {
    player_ = std::jthread([this](const std::stop_token& stop) { play(stop); });
  }

  ~AlsaAudioSink() override {
    player_.request_stop();
    changed_.notify_all();
    player_.join();
  }

  void append(Sound sound) override {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(sound));
    }
    changed_.notify_all();
  }
  void pause() override { set_paused(true); }
  void resume() override { set_paused(false); }
  void stop() override {
    {
      std::lock_guard lock(mutex_);
      queue_.clear();
      ++generation_;
    }
    changed_.notify_all();
  }
  // ALSA resamples nothing on request: playing faster is left to the caller's samples.
  void set_speed(double) override {}
  bool empty() override {
    std::lock_guard lock(mutex_);
    return queue_.empty() && !playing_;
  }

 private:
  void set_paused(bool paused) {
    {
      std::lock_guard lock(mutex_);
      paused_ = paused;
    }
    changed_.notify_all();
  }

  void play(const std::stop_token& stop) {
    while (true) {
      Sound sound;
      std::uint64_t generation = 0;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stop.stop_requested() || (!paused_ && !queue_.empty()); });
        if (stop.stop_requested()) return;
        sound = std::move(queue_.front());
        queue_.pop_front();
        playing_ = true;
        generation = generation_;
      }
      write_sound(sound, generation, stop);
      std::lock_guard lock(mutex_);
      playing_ = false;
    }
  }

  bool cut_short(std::uint64_t generation, const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stop.stop_requested() || !paused_ || generation != generation_; });
    return stop.stop_requested() || generation != generation_;
  }

  void write_sound(const Sound& sound, std::uint64_t generation, const std::stop_token& stop) {
    const unsigned int channels = std::max<unsigned int>(sound.channels, 1);
    if (snd_pcm_set_params(pcm_.get(), SND_PCM_FORMAT_FLOAT_LE, SND_PCM_ACCESS_RW_INTERLEAVED, channels,
                           sound.sample_rate, 1, kLatencyMicroseconds) < 0)
      return;
    const std::size_t frames = sound.samples.size() / channels;
    std::size_t written = 0;
    while (written < frames) {
      if (cut_short(generation, stop)) {
        snd_pcm_drop(pcm_.get());
        return;
      }
      const auto chunk =
          static_cast<snd_pcm_uframes_t>(std::min<std::size_t>(kFramesPerWrite, frames - written));
      snd_pcm_sframes_t sent = snd_pcm_writei(pcm_.get(), sound.samples.data() + written * channels, chunk);
      if (sent < 0) sent = snd_pcm_recover(pcm_.get(), static_cast<int>(sent), 1);
      if (sent < 0) return;
      written += static_cast<std::size_t>(sent);
    }
    snd_pcm_drain(pcm_.get());
  }

  Pcm pcm_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Sound> queue_;
  bool paused_ = false;
  bool playing_ = false;
  std::uint64_t generation_ = 0;  // moved on by stop(), which drops what is playing
  std::jthread player_;           // last: it stops before the state it reads goes
};

}  // namespace

Result<std::unique_ptr<AudioSink>> AlsaAudioOut::open_sink() {
  silence_alsa_library();
  snd_pcm_t* opened = nullptr;
  if (const int failed = snd_pcm_open(&opened, device_.c_str(), SND_PCM_STREAM_PLAYBACK, 0); failed < 0) {
    std::string text = "ALSA device '" + device_ + "': " + snd_strerror(failed);
    if (!failure_logged_.exchange(true)) log::warn(kAudioLogTarget, "[AUDIO] No sound output: " + text);
    return Error(std::move(text));
  }
  failure_logged_ = false;
  return std::unique_ptr<AudioSink>(std::make_unique<AlsaAudioSink>(Pcm(opened)));
}

}  // namespace tavrelo::platform::x11
