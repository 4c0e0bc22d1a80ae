#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The process-wide queue of clipboard images waiting for text recognition: the history store
// puts every new image entry on it, the recognition worker takes them off.
namespace tavrelo::clipboard {

struct OcrItem {
  std::string image_data;  // PNG as standard base64
  std::int64_t entry_id = 0;
};

// False (the item is dropped) once the consumer has closed the queue.
bool send_to_ocr_queue(OcrItem item);
// Blocks until an item arrives; none once the queue is closed and drained.
std::optional<OcrItem> receive_from_ocr_queue();
// Non-blocking: the oldest waiting item, if any.
std::optional<OcrItem> try_receive_from_ocr_queue();
void close_ocr_queue();

}  // namespace tavrelo::clipboard
