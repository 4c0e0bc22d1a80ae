#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "injection/injector.h"
#include "injection/key_sender.h"
#include "engine/ai_completion.h"
#include "platform/types.h"

namespace tavrelo::engine {

// The instruction sent with every AI fragment's prompt.
extern const std::string_view kAiFragmentSystemPrompt;
// Typed while an AI fragment waits for its first answer piece.
inline constexpr std::string_view kAiPlaceholder = "\u2728...";

// What fragment injection reaches the foreground application with.
struct FragmentTargets {
  clipboard::Injector& injector;
  // Types text and AI answers key by key (with an AI fragment in the text nothing is pasted).
  clipboard::KeySender& keys;
  AiCompletionSource& ai;
  // Set by Escape on the hook thread and here when the foreground window changes while an
  // answer streams; typing stops at the next piece.
  std::atomic<bool>& ai_cancel;
  std::function<platform::WindowHandle()> foreground_window;
};

// Injects evaluated text fragment by fragment (text, keys, delays, shortcuts, AI completions),
// then moves the caret when `caret_offset` is present and not 0. Returns the text that was
// injected: every text fragment and every AI answer actually typed. Never fails.
std::string inject_fragments(std::string_view text, std::optional<std::int32_t> caret_offset,
                             FragmentTargets targets);

}  // namespace tavrelo::engine
