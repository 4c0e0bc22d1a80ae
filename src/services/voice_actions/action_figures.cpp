#include "services/voice_actions/action_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "utils/ascii.h"
#include "utils/utf8.h"

namespace tavrelo::voice_actions {

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

SpeechTranscribeResult skipped_result(std::string_view action, std::string_view category,
                                      std::int64_t duration_ms) {
  return SpeechTranscribeResult{.action = std::string(action),
                                .duration_ms = duration_ms,
                                .category = std::string(category)};
}

SpeechTranscribeResult finished_result(std::string_view action, std::string transcription, std::string final_text,
                                       std::int64_t duration_ms, std::string_view category, double fallback_wpm) {
  const std::uint64_t words = count_words(final_text);
  return SpeechTranscribeResult{.action = std::string(action),
                                .transcription = std::move(transcription),
                                .final_text = std::move(final_text),
                                .duration_ms = duration_ms,
                                .word_count = words,
                                .wpm = round_to_tenth(words_per_minute(words, duration_ms, fallback_wpm)),
                                .category = std::string(category)};
}

std::uint64_t count_words(std::string_view text) {
  std::uint64_t words = 0;
  bool in_word = false;
  for (const char c : text) {
    if (is_space(c)) {
      in_word = false;
    } else if (!in_word) {
      in_word = true;
      ++words;
    }
  }
  return words;
}

Json refinement_options(std::string_view text) {
  const std::uint64_t words = std::max<std::uint64_t>(count_words(text), 1);
  return Json{{"num_predict", std::min<std::uint64_t>(std::max<std::uint64_t>(4 * words, 64), 1024)}};
}

double words_per_minute(std::uint64_t words, std::int64_t duration_ms, double fallback) {
  const double minutes = static_cast<double>(duration_ms) / 60000.0;
  return minutes > 0.01 ? static_cast<double>(words) / minutes : fallback;
}

double round_to_tenth(double value) {
  return std::round(value * 10.0) / 10.0;
}

std::string one_decimal_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string tidy_model_answer(std::string_view answer) {
  std::string_view text = utf8::trim_white_space(answer);
  while (text.starts_with('"')) text.remove_prefix(1);
  while (text.ends_with('"')) text.remove_suffix(1);
  return std::string(utf8::trim_white_space(text));
}

bool is_image_rejection(std::string_view error) {
  const std::string lowered = ascii::lower(error);
  return lowered.find("does not support images") != std::string::npos ||
         lowered.find("vision") != std::string::npos || lowered.find("image") != std::string::npos;
}

std::int64_t milliseconds_since(const Clock& clock, Clock::SteadyTime since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(clock.steady_now() - since).count();
}

Json action_timings(std::int64_t refine_ms, std::int64_t total_ms) {
  return Json{{"refine_ms", refine_ms}, {"auto_learn_ms", 0}, {"total_ms", total_ms}};
}

}  // namespace tavrelo::voice_actions
