#include "speech/session/audio_recorder.h"

#include <algorithm>
#include <string>
#include <utility>

#include "speech/session/feedback_cue.h"
#include "speech/speech_log.h"
#include "utils/log.h"

namespace tavrelo::speech {

namespace {

constexpr auto kWatchdogPoll = std::chrono::milliseconds(500);
constexpr float kFillerSample = 0.02f;

}  // namespace

std::vector<float> silent_recording_filler(std::uint64_t duration_ms) {
  const float seconds = static_cast<float>(std::max<std::uint64_t>(duration_ms, 800)) / 1000.0f;
  const auto count = static_cast<std::size_t>(seconds * static_cast<float>(kRecordingSampleRate));
  return std::vector<float>(std::max<std::size_t>(count, 1600), kFillerSample);
}

AudioRecorder::AudioRecorder(std::shared_ptr<Clock> clock, CuePlayer play_cue)
    : clock_(std::move(clock)), play_cue_(std::move(play_cue)) {}

AudioRecorder::~AudioRecorder() {
  std::list<Watchdog> watchdogs;
  {
    std::lock_guard lock(watchdog_mutex_);
    for (auto& watchdog : watchdogs_) watchdog.thread.request_stop();
    watchdogs.splice(watchdogs.end(), watchdogs_);
  }
  watchdog_wake_.notify_all();
  // The jthreads join here, outside the lock their loops take.
}

void AudioRecorder::start() {
  if (recording_.exchange(true)) {
    log::warn(kSpeechLogTarget, "start_audio_recording called while already recording; resetting session");
  }
  const std::uint64_t generation = generation_.fetch_add(1) + 1;
  const Clock::SteadyTime started = clock_->steady_now();
  {
    std::lock_guard lock(started_mutex_);
    recording_started_ = started;
  }
  {
    std::lock_guard lock(samples_mutex_);
    samples_.clear();
  }
  if (play_cue_) play_cue_(kCueRecordingStarted);

  reap_finished_watchdogs();
  {
    std::lock_guard lock(watchdog_mutex_);
    auto& watchdog = watchdogs_.emplace_back();
    watchdog.thread = std::jthread([this, generation, started, &watchdog](const std::stop_token& stop) {
      run_watchdog(stop, generation, started);
      watchdog.finished = true;
    });
  }
  log::info(kSpeechLogTarget, "Voice recording session started successfully (safety cutoff: " +
                                  std::to_string(kRecordingSafetyCutoff.count()) + "s)");
}

RecordedAudio AudioRecorder::stop() {
  if (!recording_.exchange(false)) {
    log::warn(kSpeechLogTarget, "stop_audio_recording called while not recording");
    return {};
  }
  std::optional<Clock::SteadyTime> started;
  {
    std::lock_guard lock(started_mutex_);
    started = std::exchange(recording_started_, std::nullopt);
  }
  RecordedAudio audio;
  if (started) {
    audio.duration_ms = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(clock_->steady_now() - *started).count());
  }
  if (play_cue_) play_cue_(kCueRecordingStopped);
  {
    std::lock_guard lock(samples_mutex_);
    audio.samples = std::exchange(samples_, {});
  }
  if (audio.samples.empty()) audio.samples = silent_recording_filler(audio.duration_ms);
  watchdog_wake_.notify_all();
  log::info(kSpeechLogTarget, "Voice recording session ended: duration=" + std::to_string(audio.duration_ms) +
                                  "ms, samples=" + std::to_string(audio.samples.size()));
  return audio;
}

bool AudioRecorder::append_samples(std::span<const float> samples) {
  if (samples.empty()) return true;
  if (!recording_.load()) return false;
  std::lock_guard lock(samples_mutex_);
  const std::size_t room = kMaxRecordedSamples - std::min(samples_.size(), kMaxRecordedSamples);
  const std::size_t kept = std::min(room, samples.size());
  samples_.insert(samples_.end(), samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(kept));
  return kept == samples.size();
}

// A watchdog serves only the recording it was started for: once that recording has ended or a
// newer one replaced it, it ends instead of counting a newer recording's time from its own start.
void AudioRecorder::run_watchdog(const std::stop_token& stop, std::uint64_t generation,
                                 Clock::SteadyTime started) {
  const auto ours = [&] { return recording_.load() && generation_.load() == generation; };
  std::unique_lock lock(watchdog_mutex_);
  while (!stop.stop_requested() && ours()) {
    if (clock_->steady_now() - started >= kRecordingSafetyCutoff) {
      log::warn(kSpeechLogTarget, "Recording reached maximum safety duration (" +
                                      std::to_string(kRecordingSafetyCutoff.count()) +
                                      "s); auto-stopping session");
      bool expected = true;
      if (generation_.load() == generation) recording_.compare_exchange_strong(expected, false);
      return;
    }
    clock_->wait_for(lock, watchdog_wake_, kWatchdogPoll, [&] { return stop.stop_requested() || !ours(); });
  }
}

void AudioRecorder::reap_finished_watchdogs() {
  std::list<Watchdog> finished;
  {
    std::lock_guard lock(watchdog_mutex_);
    for (auto it = watchdogs_.begin(); it != watchdogs_.end();) {
      auto next = std::next(it);
      if (it->finished) finished.splice(finished.end(), watchdogs_, it);
      it = next;
    }
  }
}

AudioRecorder& audio_recorder() {
  static AudioRecorder recorder(process_clock_handle(), play_feedback_cue);
  return recorder;
}

}  // namespace tavrelo::speech
