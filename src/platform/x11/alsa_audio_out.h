#pragma once

#include <atomic>
#include <string>

#include "platform/audio_out.h"

// Sound through ALSA: each sink opens the device and plays its queue on a thread of its own.
namespace tavrelo::platform::x11 {

class AlsaAudioOut final : public AudioOut {
 public:
  // An ALSA device name: "default" is the desktop's output.
  explicit AlsaAudioOut(std::string device = "default") : device_(std::move(device)) {}

  // Fails with "ALSA device '<name>': <ALSA's reason>" when the device does not open. The failure
  // is logged once until the device opens again; ALSA's own reasons never reach standard error.
  Result<std::unique_ptr<AudioSink>> open_sink() override;

 private:
  std::string device_;
  std::atomic<bool> failure_logged_{false};
};

}  // namespace tavrelo::platform::x11
