#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "utils/clock.h"
#include "utils/result.h"
#include "utils/threads/runtime.h"

namespace tavrelo::ollama {

// A request's shared cancel flag; set at most once, read by the polling loop and the transfer.
using CancelFlag = runtime::AbortHandle;

inline constexpr std::string_view kAiRequestIdRequired = "AI request id is required";
inline constexpr std::string_view kAiRequestAlreadyActive = "AI request is already active";
inline constexpr std::string_view kAiRequestNoLongerActive = "AI request is no longer active";
inline constexpr std::string_view kAiGenerationCancelled = "AI generation cancelled by user";
inline constexpr Clock::Duration kCancellationPollInterval = std::chrono::milliseconds{50};

// Holds a registered request id; releasing it removes the id only while it still maps to this flag.
class AiRequestGuard {
 public:
  AiRequestGuard(std::string id, CancelFlag flag, std::uint64_t serial);
  ~AiRequestGuard();
  AiRequestGuard(AiRequestGuard&& other) noexcept;
  AiRequestGuard& operator=(AiRequestGuard&&) = delete;
  AiRequestGuard(const AiRequestGuard&) = delete;
  AiRequestGuard& operator=(const AiRequestGuard&) = delete;

  const std::string& id() const { return id_; }
  const CancelFlag& flag() const { return flag_; }

 private:
  std::string id_;
  CancelFlag flag_;
  std::uint64_t serial_;  // tells this registration from a later one under the same id
  bool owns_ = true;
};

Result<AiRequestGuard> register_ai_request(std::string_view request_id);

// Sets the running request's flag; "AI request is no longer active" when none runs under the id.
Status cancel_ai_generation(std::string_view request_id);

// Returns once the flag is set, looking every 50 ms on the process clock.
void wait_for_cancellation(const CancelFlag& flag);

}  // namespace tavrelo::ollama
