#pragma once

#include <deque>

#include "platform/audio_out.h"
#include "platform/sim/model/desktop_core.h"

namespace tavrelo::platform::sim {

// Plays in clock time: a queued sound lasts its frame count over its rate, divided by the speed.
// Every appended sound is recorded on the desktop.
class SimAudioSink final : public AudioSink {
 public:
  explicit SimAudioSink(DesktopCore& core);

  void append(Sound sound) override;
  void pause() override;
  void resume() override;
  void stop() override;
  void set_speed(double speed) override;
  bool empty() override;

 private:
  void advance();  // needs mutex_

  DesktopCore& core_;
  std::mutex mutex_;
  std::deque<Clock::Duration> remaining_;
  Clock::SteadyTime last_tick_;
  bool paused_ = false;
  double speed_ = 1.0;
};

class SimAudioOut final : public AudioOut {
 public:
  explicit SimAudioOut(DesktopCore& core) : core_(core) {}

  Result<std::unique_ptr<AudioSink>> open_sink() override;

 private:
  DesktopCore& core_;
};

}  // namespace tavrelo::platform::sim
