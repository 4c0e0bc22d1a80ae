#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "injection/injection_context.h"

// Text and HTML reach the foreground application by pasting; typing is the fallback.
namespace tavrelo::clipboard {

void inject_text(InjectionContext& context, std::string_view text);
void inject_html(InjectionContext& context, std::string_view html);
void inject_text_with_caret(InjectionContext& context, std::string_view text, std::int32_t offset);
bool move_caret_by_automation(InjectionContext& context, std::int32_t offset);

// Another program may hold the clipboard open for a moment: up to 5 reads 25 ms apart, the
// first that succeeds wins.
inline constexpr int kClipboardReadAttempts = 5;
std::optional<std::string> read_clipboard_text_with_retry(platform::Clipboard& clipboard, Clock& clock);

// Without Unicode white space at both ends.
std::string_view trim_white_space(std::string_view text);

}  // namespace tavrelo::clipboard
