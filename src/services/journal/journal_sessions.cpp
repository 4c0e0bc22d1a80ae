#include "services/journal/journal_sessions.h"

#include <array>
#include <cstddef>
#include <utility>

#include "utils/utf8.h"

namespace tavrelo::journal {

std::string dominant_state(const std::vector<activity::DerivedSession>& sessions) {
  using activity::FocusSessionType;
  const auto& variants = json::EnumTraits<FocusSessionType>::variants;
  std::array<std::size_t, variants.size()> counts{};
  for (const auto& session : sessions) {
    for (std::size_t i = 0; i < variants.size(); ++i)
      if (variants[i].value == session.focus_session_type) ++counts[i];
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < counts.size(); ++i)
    if (counts[i] > counts[best]) best = i;
  // Without sessions every count is 0 and the first type, deep work, stands.
  return std::string(variants[best].name);
}

std::string clustering_block(const std::vector<activity::DerivedSession>& sessions) {
  if (sessions.empty()) return {};
  std::vector<std::string> lines;
  lines.reserve(sessions.size());
  for (const auto& session : sessions) {
    lines.push_back("- " + std::string(activity::focus_session_display_name(session.focus_session_type)) +
                    ": " + session.topic_cluster.value_or("General"));
  }
  return "\nSemantic Clustering shows the user is focused on: [" + utf8::join(lines, "\n") + "]\n";
}

std::string_view fallback_emoji(std::string_view dominant_state) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kEmojis{{
      {"deep_work", "🧠"},
      {"distracted", "😵"},
      {"meeting_heavy", "📅"},
      {"light_work", "💼"},
      {"recovery", "🔋"},
  }};
  for (const auto& [state, emoji] : kEmojis)
    if (state == dominant_state) return emoji;
  return "📓";
}

}  // namespace tavrelo::journal
