#pragma once

#include <optional>
#include <string>

#include "clipboard/source_app.h"
#include "platform/clipboard.h"
#include "platform/window_manager.h"

namespace tavrelo::clipboard {

inline constexpr std::string_view kHistoryEnabledPreference = "clipboard_history_enabled";

// Turns the clipboard's current content into a history entry: the program's own writes, a
// disabled history, ignored applications and sensitive text are skipped; text is stored with its
// HTML or its class, an image as PNG.
class ChangeCapture {
 public:
  ChangeCapture(platform::Clipboard& clipboard, platform::WindowManager& windows)
      : clipboard_(clipboard), windows_(windows) {}

  // One change on the event-driven path, after its debounce.
  void process_change();
  // One cycle of the polling path: stores only content that differs from the last stored.
  void poll_once();

 private:
  enum class Path { events, polling };

  // The source, when the application's copies are recorded.
  std::optional<AppSource> recorded_source();
  // True when the text was handled (stored, rejected or unchanged); false when there was none.
  bool capture_text(const AppSource& source, Path path);
  void capture_image(const AppSource& source, Path path);
  bool is_own_change();

  platform::Clipboard& clipboard_;
  platform::WindowManager& windows_;
  std::string last_hash_;  // polling path: SHA-256 of the last stored text or pixels
};

// The history is on unless the preference is exactly "false".
bool clipboard_history_enabled();

}  // namespace tavrelo::clipboard
