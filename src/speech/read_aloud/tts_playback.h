#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "platform/audio_out.h"
#include "utils/clock.h"
#include "utils/result.h"

// Native read-aloud playback: at most one sound plays, each on a short-lived thread of its own
// that watches it every 50 ms (on the clock) until it has played out, was stopped or was replaced
// by a newer playback.
namespace tavrelo::speech {

class TtsPlayback {
 public:
  static constexpr Clock::Duration kPollInterval = std::chrono::milliseconds(50);

  TtsPlayback(std::shared_ptr<platform::AudioOut> audio, std::shared_ptr<Clock> clock);
  // Stops the sound and returns once no playback thread is left.
  ~TtsPlayback();
  TtsPlayback(const TtsPlayback&) = delete;
  TtsPlayback& operator=(const TtsPlayback&) = delete;

  // Decodes the sound file, queues it at `speed` (held within 0.5 to 4) and returns once it plays,
  // or with "No audio output device found: ", "Audio decoder error: " and the reason, or
  // "Audio playback initialization failed: receiving on a closed channel". The newest start
  // replaces whatever played before.
  Status start(std::span<const std::uint8_t> wav, float speed);
  // Stops and forgets the current sound; nothing happens when none plays.
  void stop();
  // A paused sound still counts as playing.
  void pause();
  void resume();
  bool is_playing() const { return playing_.load(); }
  // Incremented by every start.
  std::uint64_t generation() const { return generation_.load(); }
  // Playback threads that have not ended yet.
  std::size_t threads_running();

 private:
  struct Thread {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> ended;
  };
  using ReportStart = std::function<void(Status)>;

  void run(std::vector<std::uint8_t> wav, float speed, std::uint64_t generation, const ReportStart& report);
  void watch(const std::shared_ptr<platform::AudioSink>& sink, std::uint64_t generation);
  void join_ended_threads();  // needs threads_mutex_

  std::shared_ptr<platform::AudioOut> audio_;
  std::shared_ptr<Clock> clock_;
  std::atomic<std::uint64_t> generation_{0};
  // The slot and the flag change together, under slot_mutex_.
  std::mutex slot_mutex_;
  std::condition_variable slot_changed_;
  std::shared_ptr<platform::AudioSink> slot_;
  std::atomic<bool> playing_{false};
  bool closing_ = false;
  std::mutex threads_mutex_;
  std::list<Thread> threads_;
};

// The process-wide playback for the commands, present between the program's start-up and its
// end; while none is installed a start fails with "No audio output device found: " and the rest
// do nothing.
class InstalledTtsPlayback {
 public:
  InstalledTtsPlayback(std::shared_ptr<platform::AudioOut> audio, std::shared_ptr<Clock> clock);
  ~InstalledTtsPlayback();
  InstalledTtsPlayback(const InstalledTtsPlayback&) = delete;
  InstalledTtsPlayback& operator=(const InstalledTtsPlayback&) = delete;

  TtsPlayback& playback() { return *playback_; }

 private:
  std::shared_ptr<TtsPlayback> playback_;
};

Status start_tts_playback(std::span<const std::uint8_t> wav, float speed);
void stop_current_playback();
void pause_tts_playback();
void resume_tts_playback();
bool tts_is_playing();

}  // namespace tavrelo::speech
