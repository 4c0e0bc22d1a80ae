#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"
#include "utils/clock.h"

// What the user did right after a dictation was typed into another application.
namespace tavrelo::speech {

inline constexpr std::chrono::seconds kPostHocWindow{12};

struct PostHocSession {
  std::string injected_text;
  std::vector<std::string> words;  // of the injected text, cut of punctuation at both ends
  std::u32string typed_text;       // typed since, less what Backspace removed again
  Clock::SteadyTime started_at;
  std::int64_t history_id = 0;               // 0 or less: no history row
  platform::WindowHandle target_window = 0;  // 0: unknown
  std::uint64_t backspaces_beyond = 0;       // Backspaces into the dictated text
  std::uint64_t other_edits = 0;             // Delete presses
};

}  // namespace tavrelo::speech
