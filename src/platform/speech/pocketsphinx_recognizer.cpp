#include "platform/speech/pocketsphinx_recognizer.h"

#include <pocketsphinx.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "utils/ascii.h"

namespace tavrelo::platform {

namespace {

struct DecoderFree {
  void operator()(ps_decoder_t* decoder) const { ps_free(decoder); }
};
struct ConfigFree {
  void operator()(cmd_ln_t* config) const { cmd_ln_free_r(config); }
};
using Decoder = std::unique_ptr<ps_decoder_t, DecoderFree>;

std::vector<std::int16_t> to_pcm16(std::span<const float> samples) {
  std::vector<std::int16_t> pcm(samples.size());
  std::ranges::transform(samples, pcm.begin(), [](float sample) {
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
  });
  return pcm;
}

Result<Decoder> open_decoder(const PocketsphinxModel& model) {
  const std::string acoustic = model.acoustic_model.string();
  const std::string dictionary = model.dictionary.string();
  const std::string search = model.grammar ? model.grammar->string() : model.language_model.string();
  std::unique_ptr<cmd_ln_t, ConfigFree> config(
      cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acoustic.c_str(), "-dict", dictionary.c_str(),
                  model.grammar ? "-jsgf" : "-lm", search.c_str(), "-logfn", "/dev/null", nullptr));
  if (!config) return Error("The speech recognizer's configuration was refused");
  Decoder decoder(ps_init(config.get()));
  if (!decoder) return Error("The speech recognizer's model could not be loaded");
  return decoder;
}

}  // namespace

// Idle decoders, loaded once and handed from one session to the next.
struct PocketsphinxRecognizer::DecoderPool {
  std::mutex mutex;
  std::vector<Decoder> idle;

  Decoder take() {
    std::lock_guard lock(mutex);
    if (idle.empty()) return nullptr;
    Decoder decoder = std::move(idle.back());
    idle.pop_back();
    return decoder;
  }
  void give_back(Decoder decoder) {
    std::lock_guard lock(mutex);
    idle.push_back(std::move(decoder));
  }
};

namespace {

using DecoderPool = PocketsphinxRecognizer::DecoderPool;

class PocketsphinxSession final : public RecognitionSession {
 public:
  PocketsphinxSession(Decoder decoder, std::shared_ptr<DecoderPool> pool, RecognitionSink sink,
                      std::size_t max_alternatives)
      : decoder_(std::move(decoder)),
        pool_(std::move(pool)),
        sink_(std::move(sink)),
        max_alternatives_(max_alternatives) {
    ps_start_utt(decoder_.get());
    worker_ = std::jthread([this](const std::stop_token& stop) { decode(stop); });
  }

  ~PocketsphinxSession() override {
    {
      std::lock_guard lock(mutex_);
      abandoned_ = true;
    }
    wake_.notify_all();
    worker_.request_stop();
    worker_.join();
    if (utterance_open_) ps_end_utt(decoder_.get());
    pool_->give_back(std::move(decoder_));
  }

  void push_audio(std::span<const float> samples) override {
    if (samples.empty()) return;
    std::vector<std::int16_t> pcm = to_pcm16(samples);
    {
      std::lock_guard lock(mutex_);
      if (finishing_) return;
      queued_.push_back(std::move(pcm));
    }
    wake_.notify_one();
  }

  void finish() override {
    {
      std::lock_guard lock(mutex_);
      finishing_ = true;
    }
    wake_.notify_one();
  }

 private:
  void decode(const std::stop_token& stop) {
    std::string partial;
    while (true) {
      std::vector<std::int16_t> batch;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return abandoned_ || finishing_ || !queued_.empty(); });
        if (abandoned_ || stop.stop_requested()) return;
        if (queued_.empty()) break;  // finishing with nothing left
        batch = std::move(queued_.front());
        queued_.pop_front();
      }
      ps_process_raw(decoder_.get(), batch.data(), batch.size(), FALSE, FALSE);
      const char* hypothesis = ps_get_hyp(decoder_.get(), nullptr);
      if (hypothesis != nullptr && *hypothesis != '\0' && partial != hypothesis) {
        partial = hypothesis;
        sink_(RecognitionResult{.transcript = partial, .alternatives = {partial}, .is_final = false});
      }
    }
    ps_end_utt(decoder_.get());
    utterance_open_ = false;
    sink_(final_result());
  }

  RecognitionResult final_result() {
    RecognitionResult result{.is_final = true};
    const char* hypothesis = ps_get_hyp(decoder_.get(), nullptr);
    if (hypothesis != nullptr) result.transcript = hypothesis;
    if (!result.transcript.empty()) result.alternatives.push_back(result.transcript);
    for (ps_nbest_t* nbest = ps_nbest(decoder_.get()); nbest != nullptr; nbest = ps_nbest_next(nbest)) {
      if (result.alternatives.size() >= max_alternatives_) {
        ps_nbest_free(nbest);
        break;
      }
      const char* text = ps_nbest_hyp(nbest, nullptr);
      if (text == nullptr || *text == '\0') continue;
      if (std::ranges::find(result.alternatives, text) == result.alternatives.end())
        result.alternatives.emplace_back(text);
    }
    return result;
  }

  Decoder decoder_;
  std::shared_ptr<DecoderPool> pool_;
  bool utterance_open_ = true;  // the worker's until it ends
  RecognitionSink sink_;
  std::size_t max_alternatives_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::vector<std::int16_t>> queued_;
  bool finishing_ = false;
  bool abandoned_ = false;
  std::jthread worker_;  // last: it stops before the state it reads goes
};

}  // namespace

bool is_english_language(std::string_view language) {
  const std::string lowered = ascii::lower(ascii::trim(language));
  return lowered == "en" || lowered.starts_with("en-") || lowered.starts_with("en_");
}

PocketsphinxRecognizer::PocketsphinxRecognizer(PocketsphinxModel model)
    : model_(std::move(model)), pool_(std::make_shared<DecoderPool>()) {}

PocketsphinxRecognizer::~PocketsphinxRecognizer() = default;

Result<std::unique_ptr<RecognitionSession>> PocketsphinxRecognizer::start(std::string_view language,
                                                                          RecognitionSink sink) {
  if (!is_english_language(language)) return Error(kLanguageNotSupported);
  Decoder decoder = pool_->take();
  if (!decoder) {
    TAVRELO_ASSIGN_OR_RETURN(decoder, open_decoder(model_));
  }
  return std::unique_ptr<RecognitionSession>(std::make_unique<PocketsphinxSession>(
      std::move(decoder), pool_, std::move(sink), model_.max_alternatives));
}

}  // namespace tavrelo::platform
