#include "activity/worker/worker_pacing.h"

namespace tavrelo::activity {

namespace {
constexpr int kShortIdleTicks = 5;
}  // namespace

void WorkerPacing::after_tick(const Result<bool>& idle) {
  if (!idle) return;
  if (*idle) {
    ++idle_streak_;
    delay_ = std::chrono::seconds(idle_streak_ <= kShortIdleTicks ? 10 : 30);
  } else {
    idle_streak_ = 0;
    delay_ = std::chrono::seconds(15);
  }
}

bool is_key_failure(std::string_view error_text) {
  return error_text.find("DECRYPTION") != std::string_view::npos ||
         error_text.find("KEY_MISSING") != std::string_view::npos ||
         error_text.find("FAILED_TO_APPLY_ENCRYPTION_KEY") != std::string_view::npos;
}

}  // namespace tavrelo::activity
