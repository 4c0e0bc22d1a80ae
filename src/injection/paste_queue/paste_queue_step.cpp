#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "clipboard/capture/capture_flags.h"
#include "clipboard/history/content_types.h"
#include "clipboard/history/entry_by_id.h"
#include "clipboard/history/entry_reuse.h"
#include "clipboard/history/history_events.h"
#include "injection/image_injection.h"
#include "clipboard/capture/own_write.h"
#include "injection/paste_queue/paste_queue.h"
#include "clipboard/editor/temp_files.h"
#include "platform/image_codec.h"
#include "utils/base64.h"
#include "utils/log.h"

namespace tavrelo::clipboard {

namespace {

using std::chrono::milliseconds;

constexpr std::string_view kPasteQueueStepLogTarget = "tavrelo_lib::clipboard::paste_queue";
// The self-write flag stays up this long after the write, for listeners that only look at it.
constexpr milliseconds kQueueSelfWriteHold{40};
// Lets the target application see the new content before the paste chord arrives.
constexpr milliseconds kBeforePasteChord{20};
constexpr std::string_view kClipboardNotOpened = "The clipboard could not be opened";

std::optional<platform::RgbaImage> decoded_image(const ClipboardEntry& entry) {
  if (!entry.image_data) return std::nullopt;
  auto bytes = base64_decode(base64_part(*entry.image_data));
  if (!bytes) return std::nullopt;
  auto image = platform::decode_image(*bytes);
  if (!image) return std::nullopt;
  return std::move(image).value();
}

// The queue's answer once an entry is done with: true when none is left, which the pages hear of.
bool finish_step(const PasteQueue& queue) {
  if (queue.remaining() != 0) return false;
  emit_clipboard_event(kQueueFinishedEvent, Json(nullptr));
  return true;
}

// The entry's content on the clipboard as the program's own write: never recorded, never counted
// as a copy. The flag is kept up a little after the write as well.
Status place_on_clipboard(const PasteStepServices& services, const ClipboardEntry& entry,
                          const std::optional<platform::RgbaImage>& image) {
  const ScopedCaptureFlag self_write(clipboard_self_write());
  Status placed;
  if (image) {
    if (!copy_image_bundle_to_clipboard(services.clipboard, std::nullopt, *image))
      placed = Error(std::string(kClipboardNotOpened));
  } else {
    const OwnWrite written = write_own_content(services.clipboard, text_fill(entry.content));
    if (!written.written()) placed = Error(written.error);
  }
  services.clock.sleep_for(kQueueSelfWriteHold);
  return placed;
}

}  // namespace

Result<bool> paste_next_queued_entry(PasteQueue& queue, const PasteStepServices& services) {
  const std::optional<std::int64_t> id = queue.take_first();
  if (!id) return true;
  TAVRELO_ASSIGN_OR_RETURN(const std::vector<ClipboardEntry> found, get_clipboard_entry_by_id(*id));
  if (found.empty()) return Error(std::string(kQueuedEntryNotFound));
  const ClipboardEntry& entry = found.front();

  std::optional<platform::RgbaImage> image;
  if (entry.content_type == kImageType) {
    image = decoded_image(entry);
    // Pressing Ctrl+V now would paste whatever the clipboard holds: the image is passed over.
    if (!image) {
      log::warn(kPasteQueueStepLogTarget,
                "[CLIPBOARD] Paste queue skipped an image entry that cannot be decoded");
      return finish_step(queue);
    }
  }
  if (!services.restore_previous_foreground()) {
    queue.put_back_first(*id);
    log::warn(kPasteQueueStepLogTarget, "[CLIPBOARD] Paste queue target window is gone; nothing was pasted");
    return Error(std::string(kPasteTargetLost));
  }
  if (Status placed = place_on_clipboard(services, entry, image); !placed)
    return Error(std::string(kPasteFailedPrefix) + placed.error_text());

  services.clock.sleep_for(kBeforePasteChord);
  services.start_paste_chord();
  (void)paste_clipboard_entry(*id);
  // The entry's use count is part of every cached page.
  clear_clipboard_page_cache();
  invalidate_clipboard_history_cache();
  return finish_step(queue);
}

}  // namespace tavrelo::clipboard
