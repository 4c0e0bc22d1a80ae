#include "services/ghost_text/ghost_state.h"

namespace tavrelo::ghost_text {

void GhostTextState::store(const GhostSuggestion& suggestion) {
  {
    std::lock_guard lock(text_mutex_);
    text_ = suggestion.text;
  }
  {
    std::lock_guard lock(uuid_mutex_);
    uuid_ = suggestion.uuid;
  }
  shown_.store(true);
}

void GhostTextState::clear() {
  shown_.store(false);
  {
    std::lock_guard lock(text_mutex_);
    text_.reset();
  }
  std::lock_guard lock(uuid_mutex_);
  uuid_.reset();
}

std::optional<GhostSuggestion> GhostTextState::take() {
  if (!shown_.load()) return std::nullopt;
  std::optional<std::string> text;
  std::optional<std::string> uuid;
  {
    std::lock_guard lock(text_mutex_);
    text = text_;
  }
  {
    std::lock_guard lock(uuid_mutex_);
    uuid = uuid_;
  }
  clear();
  if (!text || text->empty() || !uuid || uuid->empty()) return std::nullopt;
  return GhostSuggestion{std::move(*text), std::move(*uuid)};
}

GhostTextState& ghost_text_state() {
  static GhostTextState state;
  return state;
}

}  // namespace tavrelo::ghost_text
