#include "services/assistant/pending_ai_prompt.h"

#include <mutex>

namespace tavrelo::assistant {

namespace {

struct ParkedPrompt {
  Json payload;
  Clock::SteadyTime parked_at;
};

struct PendingSlot {
  std::mutex mutex;
  std::optional<ParkedPrompt> parked;
};

PendingSlot& slot() {
  static PendingSlot instance;
  return instance;
}

}  // namespace

void park_pending_ai_prompt(Json payload) {
  const auto now = process_clock().steady_now();
  std::lock_guard lock{slot().mutex};
  slot().parked = ParkedPrompt{std::move(payload), now};
}

std::optional<Json> take_pending_ai_prompt() {
  const auto now = process_clock().steady_now();
  std::optional<ParkedPrompt> taken;
  {
    std::lock_guard lock{slot().mutex};
    taken.swap(slot().parked);
  }
  if (!taken || now - taken->parked_at > kPendingAiPromptLifetime) return std::nullopt;
  return std::move(taken->payload);
}

void discard_pending_ai_prompt() {
  std::lock_guard lock{slot().mutex};
  slot().parked.reset();
}

}  // namespace tavrelo::assistant
