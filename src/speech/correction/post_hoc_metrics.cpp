#include "speech/correction/post_hoc_metrics.h"

#include <algorithm>
#include <cstdio>

#include "database/shared_connection.h"
#include "speech/dictionary/dictionary_store.h"
#include "speech/dictionary/word_similarity.h"
#include "speech/speech_log.h"
#include "speech/text/characters.h"
#include "utils/log.h"
#include "utils/utf8.h"

namespace tavrelo::speech {

namespace {

constexpr std::size_t kMinLearnedBytes = 3;
constexpr std::size_t kMaxCandidateDistance = 4;
constexpr double kLearnedConfidence = 0.9;

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

std::string trim_to_alphanumeric(std::string_view text) {
  const std::u32string characters = characters_of(text);
  return text_of(trim_characters(characters, [](char32_t c) { return !is_alphanumeric_char(c); }));
}

bool equal_folded(std::string_view a, std::string_view b) {
  std::u32string left = characters_of(a), right = characters_of(b);
  std::ranges::transform(left, left.begin(), fold_case);
  std::ranges::transform(right, right.begin(), fold_case);
  return left == right;
}

bool sounds_alike(std::string_view a, std::string_view b) {
  const std::string key = soundex_code(a);
  return !key.empty() && key == soundex_code(b);
}

// From the last dictated word back, the first of three bytes or more that is spelt or sounds like
// the typed word; else the last word.
const std::string& heard_candidate(const std::vector<std::string>& words, std::string_view typed) {
  for (auto it = words.rbegin(); it != words.rend(); ++it) {
    if (it->size() < kMinLearnedBytes) continue;
    if (word_edit_distance(*it, typed) < kMaxCandidateDistance || sounds_alike(*it, typed)) return *it;
  }
  return words.back();
}

std::string one_decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

void learn(const LearnedCorrection& correction) {
  const Result<bool> known = dictionary_contains_word(correction.heard);
  if (known && *known) return;
  (void)upsert_dictionary_entry(correction.heard, correction.typed, true, kLearnedConfidence,
                                correction.heard);
  // Only lengths: the words are what the user dictated and typed.
  log::info(kSpeechLogTarget, "Post-hoc auto-learned vocabulary from keystrokes (heard " +
                                  std::to_string(correction.heard.size()) + " bytes, typed " +
                                  std::to_string(correction.typed.size()) + " bytes)");
}

}  // namespace

PostHocMetrics measure_post_hoc_edits(const PostHocSession& session) {
  const std::size_t total = utf8::count_chars(session.injected_text);
  const std::uint64_t changed = saturating_add(
      saturating_add(session.typed_text.size(), session.backspaces_beyond), session.other_edits);
  PostHocMetrics metrics;
  metrics.edits_count = changed;
  metrics.edit_rate =
      total == 0 ? 0.0 : std::min(100.0, static_cast<double>(changed) / static_cast<double>(total) * 100.0);
  metrics.user_corrected =
      session.backspaces_beyond > 0 || !utf8::trim_white_space(text_of(session.typed_text)).empty();
  return metrics;
}

std::optional<LearnedCorrection> post_hoc_correction(const PostHocSession& session) {
  if (!measure_post_hoc_edits(session).user_corrected || session.words.empty()) return std::nullopt;
  std::string typed = trim_to_alphanumeric(text_of(session.typed_text));
  if (typed.size() < kMinLearnedBytes) return std::nullopt;
  std::string heard = trim_to_alphanumeric(heard_candidate(session.words, typed));
  if (heard.size() < kMinLearnedBytes || equal_folded(heard, typed)) return std::nullopt;
  return LearnedCorrection{std::move(heard), std::move(typed)};
}

void update_speech_post_hoc_metrics(const PostHocSession& session) {
  const PostHocMetrics metrics = measure_post_hoc_edits(session);
  if (const auto correction = post_hoc_correction(session)) learn(*correction);

  const std::string id = std::to_string(session.history_id);
  if (session.history_id > 0) {
    const Status updated = update_speech_history_post_hoc_metrics(session.history_id, metrics);
    if (updated) {
      log::info(kSpeechLogTarget, "Updated post-hoc metrics for speech entry " + id +
                                      " (edit_rate: " + one_decimal(metrics.edit_rate) +
                                      "%, corrected: " + (metrics.user_corrected ? "true" : "false") + ")");
    } else if (updated.error_text() != database::kDatabaseNotInitialized) {
      log::error(kSpeechLogTarget,
                 "Failed to update speech history post-hoc metrics " + id + ": " + updated.error_text());
    }
  }
  log::info(kSpeechLogTarget, "Post-hoc session #" + id +
                                  " finalized: edit_rate=" + one_decimal(metrics.edit_rate) +
                                  "%, user_corrected=" + (metrics.user_corrected ? "true" : "false") +
                                  ", edits_count=" + std::to_string(metrics.edits_count));
}

}  // namespace tavrelo::speech
