#include "clipboard/peers/peer_exchange_record.h"

#include <utility>

#include "utils/json_record.h"

namespace tavrelo::clipboard {

namespace {

// The record as it travels: `tags` may be missing or null there, while the record always holds a
// list.
struct WireEntry {
  std::string device_id;
  std::string content;
  std::string content_type;
  std::string created_at;
  std::optional<std::string> source_app;
  std::optional<std::string> image_data;
  std::optional<std::vector<std::string>> tags;
};

SyncClipboardEntry from_wire(WireEntry wire) {
  return {std::move(wire.device_id),
          std::move(wire.content),
          std::move(wire.content_type),
          std::move(wire.created_at),
          std::move(wire.source_app),
          std::move(wire.image_data),
          std::move(wire.tags).value_or(std::vector<std::string>{})};
}

}  // namespace

}  // namespace tavrelo::clipboard

namespace tavrelo::json {

template <>
struct RecordTraits<clipboard::WireEntry> {
  using R = clipboard::WireEntry;
  static constexpr std::string_view name = "SyncClipboardEntry";
  static auto fields() {
    // Optional members may be missing or null in an object; in the array form only `tags` may be
    // left out at the end.
    return std::make_tuple(field("device_id", &R::device_id), field("content", &R::content),
                           field("content_type", &R::content_type), field("created_at", &R::created_at),
                           field("source_app", &R::source_app), field("image_data", &R::image_data),
                           defaulted_field("tags", &R::tags));
  }
};

}  // namespace tavrelo::json

namespace tavrelo::clipboard {

std::string write_sync_clipboard_entry(const SyncClipboardEntry& entry, AbsentImageData absent_image) {
  Json object = Json::object();
  object["device_id"] = entry.device_id;
  object["content"] = entry.content;
  object["content_type"] = entry.content_type;
  object["created_at"] = entry.created_at;
  object["source_app"] = json::write_value(entry.source_app);
  if (entry.image_data || absent_image == AbsentImageData::kNull)
    object["image_data"] = json::write_value(entry.image_data);
  object["tags"] = json::write_value(entry.tags);
  return json::to_text(object);
}

Result<SyncClipboardEntry> parse_sync_clipboard_entry(std::string_view text) {
  TAVRELO_ASSIGN_OR_RETURN(WireEntry wire, json::read_text<WireEntry>(text));
  return from_wire(std::move(wire));
}

Result<std::vector<SyncClipboardEntry>> parse_sync_clipboard_entries(std::string_view text) {
  TAVRELO_ASSIGN_OR_RETURN(std::vector<WireEntry> wires, json::read_text<std::vector<WireEntry>>(text));
  std::vector<SyncClipboardEntry> entries;
  entries.reserve(wires.size());
  for (auto& wire : wires) entries.push_back(from_wire(std::move(wire)));
  return entries;
}

}  // namespace tavrelo::clipboard
