#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

#include "clipboard/history/ocr_queue.h"
#include "ollama/client.h"

// Reads the text in copied images with a vision model, so that image entries can be found by
// ordinary and semantic search. Nothing here reaches the pages; outcomes go to the log, which
// never holds image data or recognised text.
namespace tavrelo::clipboard {

inline constexpr std::string_view kImageOcrPrefix = "[Image OCR] ";
inline constexpr std::string_view kImageOcrPrompt =
    "Extract all text from this image exactly as written. If there is no readable text at all, reply "
    "with exactly 'NO_TEXT'. Do not describe the image layout or visual elements.";
inline constexpr std::string_view kDefaultOcrVisionModel = "llava:latest";
inline constexpr std::string_view kDefaultOcrServerUrl = "http://127.0.0.1:11434";

// What one image gave: the text to store (masked unless `ai_privacy_masking` is "false") and the
// client that read it, which also embeds it.
struct RecognisedText {
  std::string text;
  ollama::OllamaClient client;
};

// One image, from the preferences read now: none when recognition is off, the image cannot be
// prepared, the request fails or the reply is empty or holds "NO_TEXT". Blocking.
std::optional<RecognisedText> recognise_clipboard_image(const OcrItem& item);

// Writes "[Image OCR] " + `text` into the entry (protected, blurred and tagged when it holds a
// sensitive value), then its embedding. Blocking; failures are logged.
void store_ocr_text(std::int64_t id, const std::string& text, const ollama::OllamaClient& client);

// Takes the queue's items in arrival order, one at a time, until it is closed or `stop` is
// requested; each store runs as its own blocking task while the next image is read.
void run_clipboard_ocr(OcrQueue& queue, const std::stop_token& stop);

// The process-wide queue's worker on a thread of its own, asked to stop and joined on
// destruction.
class ClipboardOcrWorker {
 public:
  ClipboardOcrWorker();
  ClipboardOcrWorker(const ClipboardOcrWorker&) = delete;
  ClipboardOcrWorker& operator=(const ClipboardOcrWorker&) = delete;
  bool running() const { return thread_.has_value(); }

 private:
  std::optional<std::jthread> thread_;
};

}  // namespace tavrelo::clipboard
