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
#include "utils/log.h"
#include "utils/shared_library.h"

namespace tavrelo::platform {

namespace {

constexpr std::string_view kRecognizerLogTarget = "tavrelo_lib::platform::speech";

// The recognizer's library, opened when the first decoder is: with its numeric libraries it is a
// good part of what a start would otherwise load. The configuration functions come with it.
struct DecoderFunctions {
  decltype(ps_args)* args = nullptr;
  decltype(cmd_ln_init)* config_init = nullptr;
  decltype(cmd_ln_free_r)* config_free = nullptr;
  decltype(ps_init)* init = nullptr;
  decltype(ps_free)* free = nullptr;
  decltype(ps_start_utt)* start_utt = nullptr;
  decltype(ps_process_raw)* process_raw = nullptr;
  decltype(ps_end_utt)* end_utt = nullptr;
  decltype(ps_get_hyp)* get_hyp = nullptr;
  decltype(ps_nbest)* nbest = nullptr;
  decltype(ps_nbest_next)* nbest_next = nullptr;
  decltype(ps_nbest_hyp)* nbest_hyp = nullptr;
  decltype(ps_nbest_free)* nbest_free = nullptr;
};

Result<DecoderFunctions> open_decoder_library() {
  SharedLibrary library("libpocketsphinx.so.3");
  DecoderFunctions f;
  library.bind(f.args, "ps_args");
  library.bind(f.config_init, "cmd_ln_init");
  library.bind(f.config_free, "cmd_ln_free_r");
  library.bind(f.init, "ps_init");
  library.bind(f.free, "ps_free");
  library.bind(f.start_utt, "ps_start_utt");
  library.bind(f.process_raw, "ps_process_raw");
  library.bind(f.end_utt, "ps_end_utt");
  library.bind(f.get_hyp, "ps_get_hyp");
  library.bind(f.nbest, "ps_nbest");
  library.bind(f.nbest_next, "ps_nbest_next");
  library.bind(f.nbest_hyp, "ps_nbest_hyp");
  library.bind(f.nbest_free, "ps_nbest_free");
  TAVRELO_TRY(library.status());
  return f;
}

const Result<DecoderFunctions>& decoder_functions() {
  static const Result<DecoderFunctions> opened = open_decoder_library();
  return opened;
}

// Only ever called on what the opened library made.
const DecoderFunctions& ps() {
  return *decoder_functions();
}

struct DecoderFree {
  void operator()(ps_decoder_t* decoder) const { ps().free(decoder); }
};
struct ConfigFree {
  void operator()(cmd_ln_t* config) const { ps().config_free(config); }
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
  if (const auto& opened = decoder_functions(); !opened) {
    log::warn(kRecognizerLogTarget,
              "[SPEECH] The speech recognizer's library could not be opened: " + opened.error_text());
    return Error("The speech recognizer's model could not be loaded");
  }
  const std::string acoustic = model.acoustic_model.string();
  const std::string dictionary = model.dictionary.string();
  const std::string search = model.grammar ? model.grammar->string() : model.language_model.string();
  std::unique_ptr<cmd_ln_t, ConfigFree> config(
      ps().config_init(nullptr, ps().args(), TRUE, "-hmm", acoustic.c_str(), "-dict", dictionary.c_str(),
                       model.grammar ? "-jsgf" : "-lm", search.c_str(), "-logfn", "/dev/null", nullptr));
  if (!config) return Error("The speech recognizer's configuration was refused");
  Decoder decoder(ps().init(config.get()));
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
    ps().start_utt(decoder_.get());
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
    if (utterance_open_) ps().end_utt(decoder_.get());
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
      ps().process_raw(decoder_.get(), batch.data(), batch.size(), FALSE, FALSE);
      const char* hypothesis = ps().get_hyp(decoder_.get(), nullptr);
      if (hypothesis != nullptr && *hypothesis != '\0' && partial != hypothesis) {
        partial = hypothesis;
        sink_(RecognitionResult{.transcript = partial, .alternatives = {partial}, .is_final = false});
      }
    }
    ps().end_utt(decoder_.get());
    utterance_open_ = false;
    sink_(final_result());
  }

  RecognitionResult final_result() {
    RecognitionResult result{.is_final = true};
    const char* hypothesis = ps().get_hyp(decoder_.get(), nullptr);
    if (hypothesis != nullptr) result.transcript = hypothesis;
    if (!result.transcript.empty()) result.alternatives.push_back(result.transcript);
    for (ps_nbest_t* nbest = ps().nbest(decoder_.get()); nbest != nullptr; nbest = ps().nbest_next(nbest)) {
      if (result.alternatives.size() >= max_alternatives_) {
        ps().nbest_free(nbest);
        break;
      }
      const char* text = ps().nbest_hyp(nbest, nullptr);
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
