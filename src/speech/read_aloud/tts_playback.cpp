#include "speech/read_aloud/tts_playback.h"

#include <future>
#include <utility>

#include "platform/sound_file_codec.h"
#include "speech/read_aloud/tone_voice.h"

namespace tavrelo::speech {

namespace {

constexpr std::string_view kNoDevice = "No audio output device found: ";
constexpr std::string_view kDecoderError = "Audio decoder error: ";
constexpr std::string_view kNotConnected = "No audio output device found: no audio output is connected";
constexpr std::string_view kNoStartReport =
    "Audio playback initialization failed: receiving on a closed channel";

struct InstalledSlot {
  std::mutex mutex;
  std::shared_ptr<TtsPlayback> playback;
};

InstalledSlot& installed_slot() {
  static InstalledSlot slot;
  return slot;
}

std::shared_ptr<TtsPlayback> installed_playback() {
  InstalledSlot& slot = installed_slot();
  std::lock_guard guard(slot.mutex);
  return slot.playback;
}

}  // namespace

TtsPlayback::TtsPlayback(std::shared_ptr<platform::AudioOut> audio, std::shared_ptr<Clock> clock)
    : audio_(std::move(audio)), clock_(std::move(clock)) {}

TtsPlayback::~TtsPlayback() {
  {
    std::lock_guard guard(slot_mutex_);
    closing_ = true;
    if (slot_) slot_->stop();
    slot_.reset();
    playing_ = false;
  }
  slot_changed_.notify_all();
  std::lock_guard guard(threads_mutex_);
  for (Thread& thread : threads_) thread.thread.join();
}

Status TtsPlayback::start(std::span<const std::uint8_t> wav, float speed) {
  const std::uint64_t generation = ++generation_;
  auto report = std::make_shared<std::promise<Status>>();
  std::future<Status> started = report->get_future();
  {
    std::lock_guard guard(threads_mutex_);
    join_ended_threads();
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::vector<std::uint8_t> bytes(wav.begin(), wav.end());
    threads_.push_back(
        {std::thread([this, bytes = std::move(bytes), speed, generation, report, ended]() mutable {
           try {
             run(std::move(bytes), speed, generation,
                 [report = std::move(report)](Status status) { report->set_value(std::move(status)); });
           } catch (const std::exception&) {
             // The start waits on a report that will not come: it sees the channel closed.
           }
           ended->store(true);
         }),
         ended});
  }
  try {
    return started.get();
  } catch (const std::future_error&) {
    return Error(std::string(kNoStartReport));
  }
}

void TtsPlayback::run(std::vector<std::uint8_t> wav, float speed, std::uint64_t generation,
                      const ReportStart& report) {
  auto opened = audio_->open_sink();
  if (!opened) return report(Error(std::string(kNoDevice) + opened.error_text()));
  std::shared_ptr<platform::AudioSink> sink = std::move(opened).value();
  auto sound = platform::decode_sound_file(wav, "read-aloud");
  if (!sound) return report(Error(std::string(kDecoderError) + sound.error_text()));
  wav = {};
  sink->append(std::move(sound).value());
  sink->set_speed(bounded_speed(speed));
  {
    std::lock_guard guard(slot_mutex_);
    if (closing_) return report(Error(std::string(kNoStartReport)));
    if (slot_) slot_->stop();
    slot_ = sink;
    playing_ = true;
  }
  slot_changed_.notify_all();
  report({});
  watch(sink, generation);
}

void TtsPlayback::watch(const std::shared_ptr<platform::AudioSink>& sink, std::uint64_t generation) {
  std::unique_lock lock(slot_mutex_);
  while (true) {
    clock_->wait_for(lock, slot_changed_, kPollInterval, [&] { return slot_ != sink; });
    if (slot_ != sink) {
      // Stopped (the flag is already down), or replaced by a newer playback that owns slot and flag.
      if (!slot_ && generation_.load() == generation) playing_ = false;
      return;
    }
    // Still this thread's sound, even when a newer start failed before replacing it.
    if (sink->empty()) {
      slot_.reset();
      playing_ = false;
      return;
    }
  }
}

void TtsPlayback::stop() {
  {
    std::lock_guard guard(slot_mutex_);
    if (slot_) slot_->stop();
    slot_.reset();
    playing_ = false;
  }
  slot_changed_.notify_all();
}

void TtsPlayback::pause() {
  std::lock_guard guard(slot_mutex_);
  if (slot_) slot_->pause();
}

void TtsPlayback::resume() {
  std::lock_guard guard(slot_mutex_);
  if (slot_) slot_->resume();
}

std::size_t TtsPlayback::threads_running() {
  std::lock_guard guard(threads_mutex_);
  std::size_t running = 0;
  for (const Thread& thread : threads_) running += thread.ended->load() ? 0 : 1;
  return running;
}

void TtsPlayback::join_ended_threads() {
  for (auto it = threads_.begin(); it != threads_.end();) {
    if (!it->ended->load()) {
      ++it;
      continue;
    }
    it->thread.join();
    it = threads_.erase(it);
  }
}

InstalledTtsPlayback::InstalledTtsPlayback(std::shared_ptr<platform::AudioOut> audio,
                                           std::shared_ptr<Clock> clock)
    : playback_(std::make_shared<TtsPlayback>(std::move(audio), std::move(clock))) {
  InstalledSlot& slot = installed_slot();
  std::lock_guard guard(slot.mutex);
  slot.playback = playback_;
}

InstalledTtsPlayback::~InstalledTtsPlayback() {
  {
    InstalledSlot& slot = installed_slot();
    std::lock_guard guard(slot.mutex);
    if (slot.playback == playback_) slot.playback.reset();
  }
  playback_->stop();
}

Status start_tts_playback(std::span<const std::uint8_t> wav, float speed) {
  const std::shared_ptr<TtsPlayback> playback = installed_playback();
  if (!playback) return Error(std::string(kNotConnected));
  return playback->start(wav, speed);
}

void stop_current_playback() {
  if (const std::shared_ptr<TtsPlayback> playback = installed_playback()) playback->stop();
}

void pause_tts_playback() {
  if (const std::shared_ptr<TtsPlayback> playback = installed_playback()) playback->pause();
}

void resume_tts_playback() {
  if (const std::shared_ptr<TtsPlayback> playback = installed_playback()) playback->resume();
}

bool tts_is_playing() {
  const std::shared_ptr<TtsPlayback> playback = installed_playback();
  return playback && playback->is_playing();
}

}  // namespace tavrelo::speech
