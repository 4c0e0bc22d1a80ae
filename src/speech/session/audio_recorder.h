#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "utils/clock.h"

// The recorder's bookkeeping for a voice session: the page records the microphone and sends 16 kHz
// mono samples; this keeps them while a recording runs, bounded by its 30-minute safety cutoff.
namespace tavrelo::speech {

inline constexpr std::uint32_t kRecordingSampleRate = 16'000;
inline constexpr std::chrono::seconds kRecordingSafetyCutoff{1800};
inline constexpr std::size_t kMaxRecordedSamples =
    static_cast<std::size_t>(kRecordingSafetyCutoff.count()) * kRecordingSampleRate;

// Cue numbers of the feedback tones the recorder requests.
inline constexpr std::uint8_t kCueRecordingStarted = 0;
inline constexpr std::uint8_t kCueRecordingStopped = 1;

struct RecordedAudio {
  std::vector<float> samples;
  std::uint64_t duration_ms = 0;
};

class AudioRecorder {
 public:
  using CuePlayer = std::function<void(std::uint8_t cue)>;

  AudioRecorder(std::shared_ptr<Clock> clock, CuePlayer play_cue);
  ~AudioRecorder();
  AudioRecorder(const AudioRecorder&) = delete;
  AudioRecorder& operator=(const AudioRecorder&) = delete;

  // Starts a recording (a running one is reset), plays the start cue and starts its watchdog,
  // which clears the recording flag once the safety cutoff has passed.
  void start();

  // Ends the recording and hands over its samples. Without a running recording: no samples and a
  // duration of 0. A recording that received no samples yields a quiet filler of at least 0.8 s.
  RecordedAudio stop();

  bool recording() const { return recording_.load(); }

  // Appends a batch while a recording runs, up to the cutoff's worth of samples; batches outside a
  // recording and samples beyond the bound are dropped. Returns whether the batch was kept whole.
  bool append_samples(std::span<const float> samples);

 private:
  void run_watchdog(const std::stop_token& stop, std::uint64_t generation, Clock::SteadyTime started);
  void reap_finished_watchdogs();

  std::shared_ptr<Clock> clock_;
  CuePlayer play_cue_;
  std::atomic<bool> recording_{false};
  std::atomic<std::uint64_t> generation_{0};

  std::mutex started_mutex_;
  std::optional<Clock::SteadyTime> recording_started_;

  std::mutex samples_mutex_;
  std::vector<float> samples_;

  struct Watchdog {
    std::atomic<bool> finished{false};
    std::jthread thread;
  };
  std::mutex watchdog_mutex_;
  std::condition_variable watchdog_wake_;
  std::list<Watchdog> watchdogs_;
};

// The filler for a recording that received no samples: max(duration, 800 ms) worth at 16 kHz, at
// least 1600 samples, each 0.02.
std::vector<float> silent_recording_filler(std::uint64_t duration_ms);

// The process-wide recorder, on the process clock, playing the feedback cues.
AudioRecorder& audio_recorder();

}  // namespace tavrelo::speech
