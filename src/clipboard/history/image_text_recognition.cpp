#include "clipboard/history/image_text_recognition.h"

#include <algorithm>
#include <cctype>

#include "clipboard/history/history_changes.h"
#include "clipboard/history/sensitive_storage.h"
#include "database/shared_connection.h"
#include "ollama/embed.h"
#include "ollama/generate.h"
#include "ollama/model_image.h"
#include "ollama/preferences.h"
#include "sensitive_detector/masking.h"
#include "embeddings/embedding_store.h"
#include "utils/log.h"
#include "utils/threads/runtime.h"
#include "utils/threads/supervised_thread.h"

namespace tavrelo::clipboard {

namespace {

constexpr std::string_view kVisionTarget = "tavrelo_lib::services::vision";
constexpr std::string_view kNoText = "NO_TEXT";

std::string preference_or(std::string_view key, std::string_view fallback) {
  return ollama::read_optional_preference(key).value_or(std::string(fallback));
}

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Quota and rate-limit answers come back the next time on their own; nothing waits for them.
bool is_quota_error(std::string_view error) {
  static constexpr std::string_view kMarkers[] = {"429", "402", "quota", "rate limit", "exceeded"};
  const std::string text = lowered(error);
  return std::any_of(std::begin(kMarkers), std::end(kMarkers),
                     [&](std::string_view marker) { return text.find(marker) != std::string::npos; });
}

Status write_entry_content(std::int64_t id, const std::string& stored) {
  return database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(auto statement,
                             connection.prepare("UPDATE clipboard_history SET content = ?1 WHERE id = ?2"));
    TAVRELO_TRY(statement.bind_text(1, stored));
    TAVRELO_TRY(statement.bind_int64(2, id));
    return statement.run();
  });
}

}  // namespace

std::optional<RecognisedText> recognise_clipboard_image(const OcrItem& item) {
  if (preference_or("ocr_enabled", "true") == "false") return std::nullopt;
  auto image = ollama::prepare_image_for_model(item.image_data);
  if (!image) {
    log::error(kVisionTarget,
               "OCR Error: Invalid base64 image for clipboard_id " + std::to_string(item.entry_id));
    return std::nullopt;
  }
  RecognisedText recognised{
      {},
      ollama::new_ollama_client(preference_or("ollama_url", kDefaultOcrServerUrl),
                                preference_or("ocr_vision_model", kDefaultOcrVisionModel),
                                preference_or("embed_model", ""))};
  auto reply = ollama::generate_with_images(recognised.client, std::string(kImageOcrPrompt), std::nullopt,
                                            {std::move(*image)}, std::nullopt);
  if (!reply) {
    log::warn(
        kVisionTarget,
        is_quota_error(reply.error_text())
            ? "Background OCR image analysis paused (AI quota/rate limit reached): " + reply.error_text()
            : "OCR extraction failed (model unavailable or error): " + reply.error_text());
    return std::nullopt;
  }
  const std::string_view text = ollama::trim_blank(*reply);
  if (text.empty() || text.find(kNoText) != std::string_view::npos) return std::nullopt;
  recognised.text = preference_or("ai_privacy_masking", "true") == "false"
                        ? std::string(text)
                        : sensitive_detector::mask_sensitive_text(text).text;
  return recognised;
}

void store_ocr_text(std::int64_t id, const std::string& text, const ollama::OllamaClient& client) {
  constexpr std::string_view kUpdateFailed = "Failed to update clipboard text for image: ";
  // The history's rule for secrets holds whatever the masking preference says.
  auto storable = storable_text(std::string(kImageOcrPrefix) + text);
  if (!storable) {
    log::error(kVisionTarget, std::string(kUpdateFailed) + storable.error_text());
    return;
  }
  if (auto written = write_entry_content(id, storable->stored); !written) {
    log::error(kVisionTarget, std::string(kUpdateFailed) + written.error_text());
    return;
  }
  if (storable->sensitive) mark_entry_sensitive(id);
  announce_history_change();

  // A secret's vector would carry it too: a sensitive text is embedded in its masked form.
  const std::string embedded =
      storable->sensitive ? sensitive_detector::mask_sensitive_text(text).text : text;
  auto vectors = ollama::embed_texts(client, {embedded});
  if (!vectors) {
    log::error(kVisionTarget, "Failed to generate embedding for OCR text: " + vectors.error_text());
    return;
  }
  if (!vectors->empty()) (void)embeddings::save_clipboard_embedding(id, vectors->front());
}

void run_clipboard_ocr(OcrQueue& queue, const std::stop_token& stop) {
  while (auto item = queue.receive(stop)) {
    if (auto recognised = recognise_clipboard_image(*item)) {
      runtime::process_runtime().spawn_blocking(
          [id = item->entry_id, recognised = std::move(*recognised)](const runtime::AbortHandle&) {
            store_ocr_text(id, recognised.text, recognised.client);
          });
    }
    queue.finished();
  }
}

ClipboardOcrWorker::ClipboardOcrWorker()
    : thread_(spawn_supervised("clipboard-ocr",
                               [](std::stop_token stop) { run_clipboard_ocr(ocr_queue(), stop); })) {}

}  // namespace tavrelo::clipboard
