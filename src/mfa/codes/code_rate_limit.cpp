#include "mfa/codes/code_rate_limit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>

#include "mfa/vault_error.h"
#include "utils/clock.h"

namespace tavrelo::mfa {

namespace {

constexpr std::uint64_t kMinimumGapMs = 1000;

// Unix milliseconds of the last admitted generation; 0 at start, so the first one is admitted.
std::atomic<std::uint64_t> last_admitted_ms{0};

std::uint64_t rate_limit_now_ms() {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(process_clock().now().time_since_epoch()).count();
  return static_cast<std::uint64_t>(std::max<std::int64_t>(ms, 0));
}

}  // namespace

Status check_mfa_rate_limit() {
  const std::uint64_t now = rate_limit_now_ms();
  std::uint64_t last = last_admitted_ms.load();
  for (;;) {
    const std::uint64_t elapsed = now >= last ? now - last : 0;
    if (elapsed < kMinimumGapMs) return vault_error(kCodeRateLimited);
    if (last_admitted_ms.compare_exchange_weak(last, now)) return {};
  }
}

}  // namespace tavrelo::mfa
