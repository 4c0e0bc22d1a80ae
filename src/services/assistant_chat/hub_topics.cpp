#include "services/assistant_chat/hub_topics.h"

#include <algorithm>
#include <initializer_list>
#include <set>

namespace tavrelo::assistant_chat {

namespace {

using Keywords = std::initializer_list<std::string_view>;

// The groups that open the context blocks, in block order.
const std::array<Keywords, kHubTopicCount> kKeywordGroups = {{
    {"clipboard", "copied", "tempel", "salin"},
    {"journal", "activity", "log", "kegiatan", "jurnal"},
    {"tag", "kategori", "label"},
    {"mfa", "totp", "2fa", "authenticator"},
    {"stat", "xp", "streak", "level", "pencapaian"},
    {"setting", "pengaturan", "config", "konfigurasi", "theme", "prompt", "inspector", "website"},
    {"how", "cara", "doc", "panduan", "help", "bantuan", "api", "variable", "vozuvivavi"},
    {"support", "error", "status", "diagnos", "masalah", "rusak", "ollama"},
    {"p2p", "lan", "transfer", "peer"},
    {"telegram", "bot", "tg"},
    {"backup", "cadangan", "restore"},
    {"blur", "privacy", "sensitif"},
    {"queue", "antrean", "antrian"},
    {"tanggal", "waktu", "date", "time", "jam", "hari ini", "clock", "calendar"},
    {"audio", "speech", "suara", "tts", "whisper", "rekaman", "stt", "transkrip", "transcribe", "voice"},
    {"pomodoro", "fokus", "focus", "timer", "round", "istirahat"},
}};

// The fallback's own table: the same lists except for settings, audio and pomodoro.
const std::array<Keywords, kHubTopicCount> kSimilarityTopics = {{
    {"clipboard", "copied", "tempel", "salin"},
    {"journal", "activity", "log", "kegiatan", "jurnal"},
    {"tag", "kategori", "label"},
    {"mfa", "totp", "2fa", "authenticator"},
    {"stat", "xp", "streak", "level", "pencapaian"},
    {"setting", "pengaturan", "config", "konfigurasi", "theme", "prompt"},
    {"how", "cara", "doc", "panduan", "help", "bantuan", "api", "variable", "vozuvivavi"},
    {"support", "error", "status", "diagnos", "masalah", "rusak", "ollama"},
    {"p2p", "lan", "transfer", "peer"},
    {"telegram", "bot", "tg"},
    {"backup", "cadangan", "restore"},
    {"blur", "privacy", "sensitif"},
    {"queue", "antrean", "antrian"},
    {"tanggal", "waktu", "date", "time", "jam", "hari ini", "clock", "calendar"},
    {"audio", "speech", "suara", "tts", "whisper", "rekaman", "stt", "transkripsi", "transcribe", "voice"},
    {"pomodoro", "fokus", "focus", "timer", "round", "break", "istirahat"},
}};

constexpr double kFallbackThreshold = 0.4;

bool is_continuation_byte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Byte offsets where characters start, with the text's end as the last entry.
std::vector<std::size_t> char_starts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!is_continuation_byte(text[i])) starts.push_back(i);
  starts.push_back(text.size());
  return starts;
}

std::set<std::string> trigram_set(std::string_view text) {
  const auto trigrams = character_trigrams(text);
  return {trigrams.begin(), trigrams.end()};
}

double similarity_of_sets(const std::set<std::string>& a, const std::set<std::string>& b) {
  std::size_t common = 0;
  for (const auto& trigram : a) common += b.count(trigram);
  const std::size_t united = a.size() + b.size() - common;
  return united == 0 ? 0.0 : static_cast<double>(common) / static_cast<double>(united);
}

}  // namespace

TopicMatches match_keyword_groups(std::string_view lowered) {
  TopicMatches matches{};
  for (std::size_t topic = 0; topic < kHubTopicCount; ++topic)
    matches[topic] = std::any_of(kKeywordGroups[topic].begin(), kKeywordGroups[topic].end(),
                                 [&](std::string_view keyword) { return lowered.find(keyword) != std::string_view::npos; });
  return matches;
}

std::vector<std::string> character_trigrams(std::string_view text) {
  const auto starts = char_starts(text);
  std::vector<std::string> trigrams;
  // starts holds one entry per character plus the end.
  for (std::size_t i = 0; i + 3 < starts.size(); ++i)
    trigrams.emplace_back(text.substr(starts[i], starts[i + 3] - starts[i]));
  return trigrams;
}

double trigram_similarity(std::string_view a, std::string_view b) { return similarity_of_sets(trigram_set(a), trigram_set(b)); }

std::optional<HubTopic> closest_topic(std::string_view lowered) {
  const auto message = trigram_set(lowered);
  double best_score = 0.0;
  std::size_t best_topic = 0;
  for (std::size_t topic = 0; topic < kHubTopicCount; ++topic) {
    double score = 0.0;
    for (std::string_view keyword : kSimilarityTopics[topic])
      score = std::max(score, similarity_of_sets(message, trigram_set(keyword)));
    if (score > best_score) {
      best_score = score;
      best_topic = topic;
    }
  }
  if (best_score <= 0.0 || best_score < kFallbackThreshold) return std::nullopt;
  return static_cast<HubTopic>(best_topic);
}

}  // namespace tavrelo::assistant_chat
