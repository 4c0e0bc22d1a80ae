#include "activity/worker/topic_cluster.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "activity/worker/unicode_words.h"
#include "utils/utf8.h"

namespace tavrelo::activity {
namespace {

constexpr std::array<std::string_view, 51> kStopwords = {
    "the",     "a",      "an",     "and",     "or",       "but",    "in",      "on",        "at",
    "to",      "for",    "with",   "by",      "about",    "like",   "through", "over",      "before",
    "between", "after",  "since",  "without", "under",    "within", "along",   "following", "across",
    "behind",  "beyond", "plus",   "except",  "up",       "out",    "around",  "down",      "off",
    "above",   "near",   "google", "search",  "document", "file",   "window",  "tab",       "page",
    "com",     "org",    "net",    "www",     "https",    "http"};
constexpr std::size_t kMinWordBytes = 3;
constexpr std::size_t kTopicWords = 3;

bool is_stopword(std::string_view word) {
  return std::find(kStopwords.begin(), kStopwords.end(), word) != kStopwords.end();
}

// The event's titles, domain and file in that order, blank-separated and trimmed.
std::string event_text(const RawActivityEvent& event) {
  std::string text;
  for (const auto* part : {&event.window_title, &event.tab_title, &event.browser_domain}) {
    if (*part) text += **part + " ";
  }
  if (event.active_file_title) text += *event.active_file_title;
  return std::string(utf8::trim_white_space(text));
}

}  // namespace

std::optional<std::string> topic_cluster(std::span<const RawActivityEvent> events) {
  std::map<std::string, std::set<std::string>> words_by_app;
  for (const auto& event : events) {
    const std::string text = event_text(event);
    if (text.empty()) continue;
    auto& words = words_by_app[event.app_name];
    for (auto& word : alphanumeric_words(lower_case(text))) {
      if (word.size() >= kMinWordBytes && !is_stopword(word)) words.insert(std::move(word));
    }
  }
  if (words_by_app.size() < 2) return std::nullopt;

  std::map<std::string, int> apps_per_word;
  for (const auto& [app, words] : words_by_app) {
    for (const auto& word : words) ++apps_per_word[word];
  }
  std::vector<std::pair<std::string, int>> shared;
  for (auto& [word, apps] : apps_per_word) {
    if (apps >= 2) shared.emplace_back(word, apps);
  }
  if (shared.empty()) return std::nullopt;
  // Equal counts keep alphabetical order, so the same events always give the same topic.
  std::stable_sort(shared.begin(), shared.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<std::string> topic;
  for (std::size_t i = 0; i < shared.size() && i < kTopicWords; ++i) topic.push_back(shared[i].first);
  return utf8::join(topic, ", ");
}

}  // namespace tavrelo::activity
