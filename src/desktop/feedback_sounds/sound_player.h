#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/audio_out.h"
#include "desktop/feedback_sounds/sound_store.h"
#include "utils/clock.h"
#include "utils/threads/runtime.h"
#include "utils/threads/worker_pool.h"

namespace tavrelo::services {

// Plays every sound on a thread of its own: it opens the default output, decodes the bytes as
// Ogg Vorbis, queues the sound and keeps the output until the sound has played out (on the
// clock). Sounds started close together play at the same time; every failure ends its sound
// silently. No thread of the player outlives it.
class SoundPlayer {
 public:
  // At most this many sounds play at once; later ones wait for a free thread.
  static constexpr std::size_t kThreads = 4;

  SoundPlayer(platform::AudioOut& audio, std::shared_ptr<Clock> clock);
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Returns at once; `name` labels the sound on the output.
  void play(std::string name, SoundBytes bytes);
  // Sounds started and not yet played out.
  std::size_t playing() const { return playing_.load(); }
  // Cuts the playing sounds short, drops the waiting ones and refuses new ones; returns once
  // every thread has ended.
  void stop();

 private:
  void play_out(const std::string& name, const SoundBytes& bytes, const runtime::AbortHandle& handle);

  platform::AudioOut& audio_;
  std::shared_ptr<Clock> clock_;
  std::atomic<std::size_t> playing_{0};
  runtime::WorkerPool threads_;  // last: its threads use the members above
};

}  // namespace tavrelo::services
