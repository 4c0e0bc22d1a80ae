#pragma once

#include <optional>
#include <string>

#include "utils/result.h"

namespace tavrelo::companion {

inline constexpr std::string_view kVisionApology =
    "Sorry, this AI model does not support image processing. Please select a vision-capable model to proceed.";

struct CompanionTurnRequest {
  std::string session_id;
  std::string message;
  std::optional<std::string> image_data;  // base64, sent with the message
  std::string request_id;                 // cancellable through `cancel_ai_generation`
};

// One companion turn: the masked message and the answer are stored in the session, the session
// gets a title, and one usage event is recorded. The answer, led by a privacy notice when
// something was masked; or the error text. Blocking.
Result<std::string> chat_with_companion(const CompanionTurnRequest& request);

}  // namespace tavrelo::companion
