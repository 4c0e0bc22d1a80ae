#include "database/blur_list.h"

#include <mutex>
#include <set>

#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "utils/threads/guarded_value.h"
#include "utils/json.h"
#include "utils/json_reader.h"

namespace tavrelo::database {

namespace {

constexpr std::string_view kBlurredItemsKey = "blurred_items";
constexpr std::string_view kBlurEnabledKey = "blur_enabled";

struct BlurredSet {
  std::mutex mutex;
  std::set<BlurredItem> items;
};

GuardedValue<SensitiveTextCheck>& detector_slot() {
  static GuardedValue<SensitiveTextCheck> slot;
  return slot;
}

BlurredSet& blurred_set() {
  static BlurredSet set;
  return set;
}

std::vector<BlurredItem> copy_of(const std::set<BlurredItem>& items) {
  return {items.begin(), items.end()};
}

// Applies `change` to the set under its mutex, then saves a copy outside it.
template <typename Change>
auto change_and_save(Change&& change) {
  auto& set = blurred_set();
  std::vector<BlurredItem> snapshot;
  auto outcome = [&] {
    std::lock_guard guard(set.mutex);
    auto result = change(set.items);
    snapshot = copy_of(set.items);
    return result;
  }();
  save_blurred_items(snapshot);
  return outcome;
}

Result<std::vector<std::string>> select_ids(std::string_view sql) {
  return shared_connection().with_connection(
      [sql](Connection& connection) -> Result<std::vector<std::string>> {
        TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(sql));
        std::vector<std::string> ids;
        for (;;) {
          TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
          if (!has_row) return ids;
          ids.push_back(statement.column_text(0));
        }
      });
}

Result<std::int64_t> blur_all_of(std::string_view item_type, std::string_view sql) {
  TAVRELO_ASSIGN_OR_RETURN(auto ids, select_ids(sql));
  return change_and_save([&](std::set<BlurredItem>& items) {
    const auto before = items.size();
    for (auto& id : ids) items.insert(BlurredItem{std::string(item_type), std::move(id)});
    return static_cast<std::int64_t>(items.size() - before);
  });
}

std::int64_t unblur_all_of(std::string_view item_type) {
  return change_and_save([item_type](std::set<BlurredItem>& items) {
    return static_cast<std::int64_t>(
        std::erase_if(items, [item_type](const BlurredItem& item) { return item.item_type == item_type; }));
  });
}

struct RescanCandidate {
  BlurredItem item;
  std::string text;
};

// Rows that cannot be read, and queries that fail, contribute no candidates.
void collect_candidates(Connection& connection, std::string_view sql, std::string_view item_type,
                        std::vector<RescanCandidate>& candidates) {
  auto statement = connection.prepare(sql);
  if (!statement.ok()) return;
  for (;;) {
    auto row = statement->step();
    if (!row.ok() || !*row) return;
    candidates.push_back({{std::string(item_type), statement->column_text(0)}, statement->column_text(1)});
  }
}

std::optional<BlurredItem> item_from_json(const Json& element) {
  if (!element.is_object()) return std::nullopt;
  const auto type = element.find("item_type");
  const auto id = element.find("item_id");
  if (type == element.end() || id == element.end() || !type->is_string() || !id->is_string())
    return std::nullopt;
  return BlurredItem{type->get<std::string>(), id->get<std::string>()};
}

}  // namespace

std::vector<BlurredItem> blurred_items() {
  auto& set = blurred_set();
  std::lock_guard guard(set.mutex);
  return copy_of(set.items);
}

bool toggle_blur_item(BlurredItem item) {
  return change_and_save([&item](std::set<BlurredItem>& items) {
    if (items.erase(item) > 0) return false;
    items.insert(std::move(item));
    return true;
  });
}

bool blur_item(BlurredItem item) {
  auto& set = blurred_set();
  std::vector<BlurredItem> snapshot;
  {
    std::lock_guard guard(set.mutex);
    if (!set.items.insert(std::move(item)).second) return false;
    snapshot = copy_of(set.items);
  }
  save_blurred_items(snapshot);
  return true;
}

Result<std::int64_t> blur_all_snippets() {
  return blur_all_of(kSnippetItemType, "SELECT uuid FROM snippets");
}

Result<std::int64_t> blur_all_clipboard() {
  return blur_all_of(kClipboardItemType, "SELECT id FROM clipboard_history");
}

std::int64_t unblur_all_snippets() {
  return unblur_all_of(kSnippetItemType);
}

std::int64_t unblur_all_clipboard() {
  return unblur_all_of(kClipboardItemType);
}

Result<RescanCounts> rescan_and_blur_history(const SensitiveTextCheck& is_sensitive) {
  TAVRELO_ASSIGN_OR_RETURN(
      auto candidates,
      shared_connection().with_connection([](Connection& connection) -> Result<std::vector<RescanCandidate>> {
        std::vector<RescanCandidate> found;
        collect_candidates(connection, "SELECT uuid, snippet FROM snippets", kSnippetItemType, found);
        collect_candidates(connection, "SELECT id, content FROM clipboard_history", kClipboardItemType,
                           found);
        return found;
      }));

  auto& set = blurred_set();
  RescanCounts counts;
  std::vector<BlurredItem> snapshot;
  {
    std::lock_guard guard(set.mutex);
    for (auto& candidate : candidates) {
      if (!is_sensitive || !is_sensitive(candidate.text)) continue;
      const bool snippet = candidate.item.item_type == kSnippetItemType;
      if (set.items.insert(std::move(candidate.item)).second)
        ++(snippet ? counts.snippets : counts.clipboard);
    }
    if (counts.snippets == 0 && counts.clipboard == 0) return counts;
    snapshot = copy_of(set.items);
  }
  save_blurred_items(snapshot);
  return counts;
}

Result<RescanCounts> rescan_and_blur_history() {
  return rescan_and_blur_history(detector_slot().get());
}

void set_sensitive_text_detector(SensitiveTextCheck detector) {
  detector_slot().set(std::move(detector));
}

bool is_blur_enabled() {
  const auto value = read_preference(kBlurEnabledKey);
  return value.ok() && *value == "true";
}

void save_blur_enabled(bool enabled) {
  (void)write_preference(kBlurEnabledKey, enabled ? "true" : "false");
}

void save_blurred_items(const std::vector<BlurredItem>& items) {
  Json list = Json::array();
  for (const auto& item : items) list.push_back({{"item_type", item.item_type}, {"item_id", item.item_id}});
  // Replacing bad UTF-8 keeps the save from throwing on an odd id.
  (void)write_preference(kBlurredItemsKey, list.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void load_blurred_items() {
  std::set<BlurredItem> loaded;
  const auto stored = read_preference(kBlurredItemsKey);
  if (stored.ok() && stored->has_value()) {
    const auto parsed = json::parse(**stored);
    if (parsed.ok() && parsed->is_array()) {
      for (const auto& element : *parsed)
        if (auto item = item_from_json(element)) loaded.insert(std::move(*item));
    }
  }
  auto& set = blurred_set();
  std::lock_guard guard(set.mutex);
  set.items = std::move(loaded);
}

}  // namespace tavrelo::database
