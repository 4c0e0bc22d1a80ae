#pragma once

#include <string>
#include <string_view>

namespace tavrelo::companion {

inline constexpr std::string_view kEmptySessionPreview = "Empty session";

// The first line of a message that is neither blank nor one of the labels the companion window
// writes around captured context (trimmed), or "Empty session".
std::string first_meaningful_line(std::string_view text);

// What a session list shows of a stored user message: the prompt text of a saved prompt, else
// the whole message, reduced to its first meaningful line and cut to 60 characters + "...".
std::string session_preview(std::string_view message);

}  // namespace tavrelo::companion
