#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which parts of the application a message is about: keyword groups tested by substring, and a
// trigram-similarity fallback for messages that match none.
namespace tavrelo::assistant_chat {

enum class HubTopic : std::size_t {
  Clipboard,
  Journal,
  Tags,
  MfaAccounts,
  Statistics,
  Settings,
  Documentation,
  Support,
  LanTransfer,
  Telegram,
  Backup,
  Privacy,
  PasteQueue,
  DateTime,
  Audio,
  Pomodoro,
};
inline constexpr std::size_t kHubTopicCount = 16;

// One flag per topic, in table order; `lowered` is the message already lower-cased.
using TopicMatches = std::array<bool, kHubTopicCount>;
TopicMatches match_keyword_groups(std::string_view lowered);

// The character trigrams of a text (none for fewer than three characters).
std::vector<std::string> character_trigrams(std::string_view text);
// |intersection| / |union| of the two trigram sets; 0 when the union is empty.
double trigram_similarity(std::string_view a, std::string_view b);

// The topic whose keywords come closest to the message, when that score reaches 0.4.
std::optional<HubTopic> closest_topic(std::string_view lowered);

}  // namespace tavrelo::assistant_chat
