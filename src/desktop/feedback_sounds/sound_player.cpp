#include "desktop/feedback_sounds/sound_player.h"

#include <condition_variable>
#include <mutex>

#include "platform/audio_codec.h"

namespace tavrelo::services {

namespace {

// How often a playing sound looks whether it was cut short.
constexpr Clock::Duration kStopCheckInterval = std::chrono::milliseconds(10);

}  // namespace

SoundPlayer::SoundPlayer(platform::AudioOut& audio, std::shared_ptr<Clock> clock)
    : audio_(audio),
      clock_(std::move(clock)),
      threads_(kThreads, "sound", [this] { playing_.fetch_sub(1); }) {}

SoundPlayer::~SoundPlayer() {
  stop();
}

void SoundPlayer::play(std::string name, SoundBytes bytes) {
  if (!bytes) return;
  playing_.fetch_add(1);
  const bool accepted =
      threads_.submit([this, name = std::move(name), bytes = std::move(bytes)](
                          const runtime::AbortHandle& handle) { play_out(name, bytes, handle); },
                      runtime::AbortHandle());
  if (!accepted) playing_.fetch_sub(1);
}

void SoundPlayer::stop() {
  threads_.stop();
}

void SoundPlayer::play_out(const std::string& name, const SoundBytes& bytes,
                           const runtime::AbortHandle& handle) {
  auto sink = audio_.open_sink();
  if (!sink.ok()) return;
  auto sound = platform::decode_ogg_vorbis(*bytes, name);
  if (!sound.ok()) return;
  platform::AudioSink& output = **sink;
  output.append(std::move(sound).value());

  std::mutex mutex;
  std::condition_variable never_notified;
  std::unique_lock lock(mutex);
  while (!output.empty()) {
    if (clock_->wait_for(lock, never_notified, kStopCheckInterval, [&] { return handle.aborted(); })) {
      output.stop();
      return;
    }
  }
}

}  // namespace tavrelo::services
