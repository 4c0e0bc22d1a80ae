#pragma once

#include <optional>
#include <string>
#include <vector>

#include "clipboard/capture/clipboard_snapshot.h"
#include "clipboard/capture/source_app.h"
#include "platform/clipboard.h"
#include "platform/window_manager.h"

namespace tavrelo::clipboard {

inline constexpr std::string_view kHistoryEnabledPreference = "clipboard_history_enabled";

// Turns clipboard contents into history entries: the program's own writes, a disabled history,
// ignored applications and sensitive text are skipped; text is stored with its HTML or its class,
// an image as PNG. Besides the clipboard's current content, each handling records the copies of
// other programs that the program's own writes replaced before the history took them.
class ChangeCapture {
 public:
  // `busy`: the clipboard was held open by someone else, nothing was read.
  enum class Outcome { done, busy };

  ChangeCapture(platform::Clipboard& clipboard, platform::WindowManager& windows)
      : clipboard_(clipboard), windows_(windows) {}

  // One change on the event-driven path, after its debounce. A content is recorded once, however
  // many updates come to the same content.
  Outcome process_change();
  // One cycle of the polling path: stores only content that differs from the last stored.
  void poll_once();
  // The copies the program's own writes replaced since the last handling, without the clipboard.
  void record_replaced_copies();

 private:
  enum class Path { events, polling };

  // The replaced copies, oldest first, then the current content unless it is our own or (on the
  // event-driven path) already taken; none when the clipboard could not be opened.
  std::optional<std::vector<ClipboardSnapshot>> take_changes(Path path);
  void record(const ClipboardSnapshot& copy, Path path);
  // The source, when the application's copies are recorded.
  std::optional<AppSource> recorded_source(platform::WindowHandle owner);
  void capture_text(const AppSource& source, const ClipboardSnapshot& copy, Path path);
  void capture_image(const AppSource& source, const platform::RgbaImage& image, Path path);

  platform::Clipboard& clipboard_;
  platform::WindowManager& windows_;
  std::string last_hash_;  // polling path: SHA-256 of the last stored text or pixels
};

// The history is on unless the preference is exactly "false".
bool clipboard_history_enabled();

}  // namespace tavrelo::clipboard
