#include "clipboard/editor/editor_entry.h"

#include <optional>

#include "clipboard/capture/clipboard_reading.h"
#include "clipboard/history/content_hash.h"
#include "clipboard/history/content_types.h"
#include "clipboard/history/history_changes.h"
#include "clipboard/editor/temp_files.h"
#include "database/shared_connection.h"
#include "platform/image_codec.h"
#include "sensitive_detector/protection.h"
#include "utils/base64.h"
#include "utils/utf8.h"

namespace tavrelo::clipboard {

namespace {

struct StoredEntry {
  std::string content;
  std::string content_type;
  std::optional<std::string> image_data;
};

Result<std::optional<StoredEntry>> read_stored_entry(std::int64_t id) {
  return database::shared_connection().with_connection([id](database::Connection& connection)
                                                           -> Result<std::optional<StoredEntry>> {
    TAVRELO_ASSIGN_OR_RETURN(
        auto statement,
        connection.prepare("SELECT content, content_type, image_data FROM clipboard_history WHERE id = ?1"));
    TAVRELO_TRY(statement.bind_int64(1, id));
    TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
    if (!has_row) return std::optional<StoredEntry>();
    StoredEntry entry{statement.column_text(0), statement.column_text(1), std::nullopt};
    if (!statement.column_is_null(2)) entry.image_data = statement.column_text(2);
    return std::optional<StoredEntry>(std::move(entry));
  });
}

std::vector<std::uint8_t> bytes_of(std::string_view text) {
  return {text.begin(), text.end()};
}

Result<std::vector<std::uint8_t>> image_bytes(const StoredEntry& entry) {
  if (!entry.image_data || entry.image_data->empty()) return Error(std::string(kEntryHasNoImage));
  auto decoded = base64_decode(base64_part(*entry.image_data));
  if (!decoded.ok()) return Error(std::string(kEntryHasNoImage));
  return std::move(decoded).value();
}

Result<std::vector<std::uint8_t>> text_bytes(const StoredEntry& entry) {
  if (!sensitive_detector::is_dpapi_protected(entry.content)) return bytes_of(entry.content);
  auto plain = sensitive_detector::dpapi_unprotect(entry.content);
  if (!plain) return Error(std::string(kEntryNotDecrypted));
  return bytes_of(*plain);
}

Status replace_entry_image(std::int64_t id, const std::string& image_data) {
  const std::string hash = clipboard_content_hash(kImageCopiedContent, kImageType, image_data);
  TAVRELO_TRY(database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(
        auto statement,
        connection.prepare("UPDATE clipboard_history SET image_data = ?1, content_hash = ?2 WHERE id = ?3"));
    TAVRELO_TRY(statement.bind_text(1, image_data));
    TAVRELO_TRY(statement.bind_text(2, hash));
    TAVRELO_TRY(statement.bind_int64(3, id));
    return statement.run();
  }));
  announce_history_change();
  return {};
}

}  // namespace

Result<EditableEntry> read_editable_entry(std::int64_t id) {
  TAVRELO_ASSIGN_OR_RETURN(std::optional<StoredEntry> entry, read_stored_entry(id));
  if (!entry) return Error(std::string(kClipboardEntryNotFound));
  TAVRELO_ASSIGN_OR_RETURN(std::vector<std::uint8_t> bytes,
                           entry->content_type == kImageType ? image_bytes(*entry) : text_bytes(*entry));
  return EditableEntry{std::move(entry->content_type), std::move(bytes)};
}

std::string strip_saved_line_ends(std::string text) {
  while (text.ends_with('\n')) text.pop_back();
  while (text.ends_with('\r')) text.pop_back();
  return text;
}

Result<SavedEdit> read_saved_edit(std::span<const std::uint8_t> saved, bool image) {
  if (image) {
    TAVRELO_ASSIGN_OR_RETURN(const platform::RgbaImage decoded, platform::decode_image(saved));
    std::optional<std::string> png = png_base64(decoded);
    if (!png) return Error("The saved image could not be encoded");
    return SavedEdit{true, std::move(*png)};
  }
  const std::string_view text(reinterpret_cast<const char*>(saved.data()), saved.size());
  if (!utf8::is_valid(text)) return Error("The saved file is not UTF-8 text");
  return SavedEdit{false, strip_saved_line_ends(std::string(text))};
}

Status apply_saved_edit(std::int64_t id, const SavedEdit& edit) {
  return edit.image ? replace_entry_image(id, edit.value)
                    : update_clipboard_entry(id, edit.value, std::nullopt);
}

}  // namespace tavrelo::clipboard
