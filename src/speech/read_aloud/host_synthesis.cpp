#include "speech/read_aloud/host_synthesis.h"

#include <string>

#include "utils/utf8.h"

namespace tavrelo::speech {

void HostSynthesis::connect(std::shared_ptr<platform::SpeechSynthesizer> synthesizer,
                            std::shared_ptr<platform::AudioOut> audio) {
  std::lock_guard lock(mutex_);
  synthesizer_ = std::move(synthesizer);
  audio_ = std::move(audio);
  sink_.reset();
}

Result<std::uint64_t> HostSynthesis::speak(std::string_view text, std::string_view language, float rate) {
  if (text.size() > kMaxSpokenTextBytes) return Error(std::string(kSpokenTextTooLong));
  if (utf8::trim_white_space(text).empty()) return std::uint64_t{0};
  std::shared_ptr<platform::SpeechSynthesizer> synthesizer;
  {
    std::lock_guard lock(mutex_);
    synthesizer = synthesizer_;
  }
  if (!synthesizer) return Error(std::string(kSynthesisUnavailable));

  const std::uint64_t cancels = cancels_.load();
  const platform::SynthesisCancelled cancelled = [this, cancels] { return cancels_.load() != cancels; };
  TAVRELO_ASSIGN_OR_RETURN(platform::Sound sound,
                           synthesizer->synthesize({text, language, rate}, kMaxSpokenDuration, cancelled));
  const std::uint64_t frames = sound.channels == 0 ? 0 : sound.samples.size() / sound.channels;
  const std::uint64_t duration_ms = sound.sample_rate == 0 ? 0 : frames * 1000 / sound.sample_rate;

  std::lock_guard lock(mutex_);
  if (cancelled()) return Error(platform::kSynthesisCancelled);
  if (!sink_) {
    if (!audio_) return Error(std::string(kSynthesisUnavailable));
    Result<std::unique_ptr<platform::AudioSink>> opened = audio_->open_sink();
    if (!opened.ok()) return Error("No audio output device found: " + opened.error_text());
    sink_ = std::move(opened).value();
  }
  sink_->append(std::move(sound));
  return duration_ms;
}

void HostSynthesis::cancel() {
  ++cancels_;
  std::lock_guard lock(mutex_);
  if (sink_) sink_->stop();
}

HostSynthesis& host_synthesis() {
  static HostSynthesis synthesis;
  return synthesis;
}

}  // namespace tavrelo::speech
