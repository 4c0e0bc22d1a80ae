#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utils/result.h"

// The default audio output device: a sink that plays queued, already decoded sounds in order.
namespace tavrelo::platform {

struct Sound {
  std::string name;  // where it came from, for diagnostics
  std::uint32_t sample_rate = 44100;
  std::uint16_t channels = 1;
  std::vector<float> samples;  // interleaved frames
};

class AudioSink {
 public:
  virtual ~AudioSink() = default;

  virtual void append(Sound sound) = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  // Drops everything queued.
  virtual void stop() = 0;
  virtual void set_speed(double speed) = 0;
  // True when nothing is left to play.
  virtual bool empty() = 0;
};

class AudioOut {
 public:
  virtual ~AudioOut() = default;

  // Fails when there is no output device.
  virtual Result<std::unique_ptr<AudioSink>> open_sink() = 0;
};

}  // namespace tavrelo::platform
