#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "utils/clock.h"
#include "utils/json.h"
#include "utils/json_record.h"

// The figures and small text rules the three voice actions share: the answer length asked of the
// model, words and speaking speed, and what is left of a model's answer once tidied.
namespace tavrelo::voice_actions {

// What dictation, translation and a spoken question answer.
struct SpeechTranscribeResult {
  std::string action;         // "dictate", "translate" or "ask_anything"
  std::string transcription;  // the raw transcript as received
  std::string final_text;
  std::int64_t duration_ms = 0;  // as given: a page may send any value
  std::uint64_t word_count = 0;
  double wpm = 0.0;
  std::string category;
};

// The result of a transcript with nothing to act on.
SpeechTranscribeResult skipped_result(std::string_view action, std::string_view category,
                                      std::int64_t duration_ms);

// The result of a transcript turned into `final_text`: its words, and its rate rounded to a tenth
// (`fallback_wpm` when the duration gives none).
SpeechTranscribeResult finished_result(std::string_view action, std::string transcription, std::string final_text,
                                       std::int64_t duration_ms, std::string_view category, double fallback_wpm);

// White-space-separated words.
std::uint64_t count_words(std::string_view text);

// {"num_predict": four tokens per word of the text, between 64 and 1024}.
Json refinement_options(std::string_view text);

// Words per minute over `duration_ms`, or `fallback` for recordings of 0.6 s and less.
double words_per_minute(std::uint64_t words, std::int64_t duration_ms, double fallback);
double round_to_tenth(double value);
// With one decimal, as the summary lines show it.
std::string one_decimal_text(double value);

// The answer trimmed, its enclosing double quotation marks removed, trimmed again.
std::string tidy_model_answer(std::string_view answer);

// Whether a model refused a request because of its image, so that a text-only retry may help.
bool is_image_rejection(std::string_view error);

// Whole milliseconds from `since` to now.
std::int64_t milliseconds_since(const Clock& clock, Clock::SteadyTime since);

// The timings object of the actions' summary lines.
Json action_timings(std::int64_t refine_ms, std::int64_t total_ms);

}  // namespace tavrelo::voice_actions

namespace tavrelo::json {

template <>
struct RecordTraits<voice_actions::SpeechTranscribeResult> {
  using R = voice_actions::SpeechTranscribeResult;
  static constexpr std::string_view name = "SpeechTranscribeResult";
  static auto fields() {
    return std::make_tuple(field("action", &R::action), field("transcription", &R::transcription),
                           field("final_text", &R::final_text), field("duration_ms", &R::duration_ms),
                           field("word_count", &R::word_count), field("wpm", &R::wpm),
                           field("category", &R::category));
  }
};

}  // namespace tavrelo::json
