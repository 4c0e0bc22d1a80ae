#include "lan_transfer/handlers/clipboard_routes.h"

#include "clipboard/history/history_events.h"
#include "clipboard/history/history_query.h"
#include "clipboard/history/history_store.h"
#include "clipboard/peers/peer_exchange.h"
#include "clipboard/peers/peer_exchange_record.h"
#include "database/preference_store.h"
#include "lan_transfer/handlers/http_reply.h"
#include "lan_transfer/handlers/lan_routes.h"
#include "sensitive_detector/protection.h"
#include "utils/log.h"

namespace tavrelo::lan_transfer {

namespace {

constexpr std::int64_t kServedEntries = 20;

std::string device_id() {
  return database::preference_or_none(clipboard::kDeviceIdPreference)
      .value_or(std::string(clipboard::kUnknownDeviceId));
}

// The sender names itself: control characters would forge log lines.
std::string printable(std::string_view text) {
  std::string out;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
  return out;
}

}  // namespace

std::string serve_clipboard_entries() {
  clipboard::HistoryPageQuery query;
  query.limit = kServedEntries;
  query.include_images = true;
  query.decrypt = false;  // protected values are recognised and left out, never opened
  auto entries = clipboard::list_clipboard_history(query);
  if (!entries.ok()) return "[]";
  std::string body = "[";
  for (auto& entry : *entries) {
    if (sensitive_detector::is_dpapi_protected(entry.content)) continue;
    const clipboard::SyncClipboardEntry record{device_id(),
                                               std::move(entry.content),
                                               std::move(entry.content_type),
                                               std::move(entry.created_at),
                                               std::move(entry.source_app),
                                               std::move(entry.image_data),
                                               std::move(entry.tags).value_or(std::vector<std::string>{})};
    if (body.size() > 1) body += ",";
    body += clipboard::write_sync_clipboard_entry(record);
  }
  body += "]";
  return body;
}

std::string import_clipboard_entry(std::string_view body) {
  auto record = clipboard::parse_sync_clipboard_entry(body);
  if (!record) return http_reply(400, "Invalid request body");
  auto stored = clipboard::add_clipboard_entry({record->content, record->content_type, record->source_app,
                                                record->image_data, std::nullopt, std::nullopt});
  if (stored.ok()) {
    clipboard::emit_clipboard_event(clipboard::kClipboardUpdatedEvent, Json(*stored));
    log::info(kHandlersLogTarget, "[LAN] Imported clipboard entry id=" + std::to_string(*stored) +
                                      " device_id=" + printable(record->device_id));
  }
  return http_reply(200, "OK");
}

}  // namespace tavrelo::lan_transfer
