#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/audio_out.h"
#include "platform/speech_synthesizer.h"
#include "utils/result.h"

// Speech for pages whose web view has no voice of the language: the machine's own engine speaks
// through the default output, queued like the pages' own speech synthesis.
namespace tavrelo::speech {

inline constexpr std::size_t kMaxSpokenTextBytes = 64 * 1024;
inline constexpr std::chrono::seconds kMaxSpokenDuration{600};
inline constexpr std::string_view kSpokenTextTooLong = "Text is too long to speak";
inline constexpr std::string_view kSynthesisUnavailable = "Speech synthesis is not available";

class HostSynthesis {
 public:
  // Null parts: nothing can speak.
  void connect(std::shared_ptr<platform::SpeechSynthesizer> synthesizer,
               std::shared_ptr<platform::AudioOut> audio);

  // Renders the text (at most 10 minutes of it) and queues it behind what is still playing; the
  // answer is its length in milliseconds. A blank text speaks nothing. Fails for a text over
  // 64 KiB, a language without a voice, a cancel while rendering, or no output device
  // ("No audio output device found: …").
  Result<std::uint64_t> speak(std::string_view text, std::string_view language, float rate);
  // Drops everything queued and stops a rendering under way.
  void cancel();

 private:
  std::mutex mutex_;  // guards the parts and the sink
  std::shared_ptr<platform::SpeechSynthesizer> synthesizer_;
  std::shared_ptr<platform::AudioOut> audio_;
  std::unique_ptr<platform::AudioSink> sink_;
  std::atomic<std::uint64_t> cancels_{0};
};

// The process's one.
HostSynthesis& host_synthesis();

}  // namespace tavrelo::speech
