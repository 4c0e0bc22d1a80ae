#include "platform/sim/facilities/sim_audio.h"

namespace tavrelo::platform::sim {

SimAudioSink::SimAudioSink(DesktopCore& core) : core_(core), last_tick_(core.clock->steady_now()) {}

void SimAudioSink::advance() {
  const auto now = core_.clock->steady_now();
  auto played = std::chrono::duration_cast<Clock::Duration>((now - last_tick_) * (paused_ ? 0.0 : speed_));
  last_tick_ = now;
  while (!remaining_.empty() && played > Clock::Duration::zero()) {
    const auto step = std::min(played, remaining_.front());
    remaining_.front() -= step;
    played -= step;
    if (remaining_.front() <= Clock::Duration::zero()) remaining_.pop_front();
  }
}

void SimAudioSink::append(Sound sound) {
  const std::size_t frames = sound.channels == 0 ? 0 : sound.samples.size() / sound.channels;
  {
    std::lock_guard guard(core_.mutex);
    core_.played_sounds.push_back({sound.name, frames, sound.sample_rate, sound.channels});
  }
  std::lock_guard guard(mutex_);
  advance();
  if (sound.sample_rate == 0 || frames == 0) return;
  remaining_.push_back(std::chrono::duration_cast<Clock::Duration>(
      std::chrono::duration<double>(static_cast<double>(frames) / sound.sample_rate)));
}

void SimAudioSink::pause() {
  std::lock_guard guard(mutex_);
  advance();
  paused_ = true;
}

void SimAudioSink::resume() {
  std::lock_guard guard(mutex_);
  advance();
  paused_ = false;
}

void SimAudioSink::stop() {
  std::lock_guard guard(mutex_);
  remaining_.clear();
}

void SimAudioSink::set_speed(double speed) {
  std::lock_guard guard(mutex_);
  advance();
  if (speed > 0) speed_ = speed;
}

bool SimAudioSink::empty() {
  std::lock_guard guard(mutex_);
  advance();
  return remaining_.empty();
}

Result<std::unique_ptr<AudioSink>> SimAudioOut::open_sink() {
  {
    std::lock_guard guard(core_.mutex);
    if (core_.failures.audio_device_missing) return Error("No audio output device is available");
  }
  return std::unique_ptr<AudioSink>(std::make_unique<SimAudioSink>(core_));
}

}  // namespace tavrelo::platform::sim
