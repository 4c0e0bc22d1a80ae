#pragma once

#include <optional>
#include <string>

#include "utils/clock.h"

namespace tavrelo::platform {
class Clipboard;
class Platform;
}  // namespace tavrelo::platform

// What template evaluation reads from the running program: nested snippets from the snippet
// store, the clipboard and the foreground browser's address from the desktop.
namespace tavrelo::setup {

inline constexpr int kClipboardReadAttempts = 5;
inline constexpr Clock::Duration kClipboardReadRetryWait = std::chrono::milliseconds(25);

// The clipboard's text; another program may hold the clipboard open for a moment, so a failed
// read is tried again after a wait, up to 5 reads. None when no read succeeded.
std::optional<std::string> read_clipboard_text_with_retry(platform::Clipboard& clipboard, Clock& clock);

// The address shown by the foreground browser, "https://" put in front of a bare host; none when
// the foreground window belongs to this program or is no browser.
std::optional<std::string> active_browser_url(platform::Platform& platform);

// Installs the template services above for every evaluator of the process. `platform` is kept
// alive by them.
void install_template_services(const std::shared_ptr<platform::Platform>& platform);

}  // namespace tavrelo::setup
