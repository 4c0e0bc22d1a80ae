#include "host/tray.h"

#include <algorithm>
#include <set>

namespace tavrelo::host {

namespace {

Error unknown_item(std::string_view id) {
  return Error("Tray item not found: " + std::string(id));
}

}  // namespace

Status Tray::set_menu(std::vector<TrayItem> items) {
  std::set<std::string_view> ids;
  for (const TrayItem& item : items) {
    if (item.id.empty()) return Error("A tray item needs an id");
    if (!ids.insert(item.id).second) return Error("Duplicate tray item id: " + item.id);
  }
  std::lock_guard guard(mutex_);
  items_ = std::move(items);
  return {};
}

std::vector<TrayItem> Tray::items() const {
  std::lock_guard guard(mutex_);
  return items_;
}

std::optional<TrayItem> Tray::item(std::string_view id) const {
  std::lock_guard guard(mutex_);
  auto it = std::find_if(items_.begin(), items_.end(), [id](const TrayItem& item) { return item.id == id; });
  if (it == items_.end()) return std::nullopt;
  return *it;
}

Status Tray::set_text(std::string_view id, std::string text) {
  return update(id, [&text](TrayItem& item) { item.text = std::move(text); });
}

Status Tray::set_enabled(std::string_view id, bool enabled) {
  return update(id, [enabled](TrayItem& item) { item.enabled = enabled; });
}

Status Tray::set_checked(std::string_view id, bool checked) {
  return update(id, [checked](TrayItem& item) { item.checked = checked; });
}

Status Tray::remove(std::string_view id) {
  std::lock_guard guard(mutex_);
  if (std::erase_if(items_, [id](const TrayItem& item) { return item.id == id; }) == 0)
    return unknown_item(id);
  return {};
}

void Tray::set_tooltip(std::string tooltip) {
  std::lock_guard guard(mutex_);
  tooltip_ = std::move(tooltip);
}

std::string Tray::tooltip() const {
  std::lock_guard guard(mutex_);
  return tooltip_;
}

void Tray::set_visible(bool visible) {
  std::lock_guard guard(mutex_);
  visible_ = visible;
}

bool Tray::visible() const {
  std::lock_guard guard(mutex_);
  return visible_;
}

ListenerId Tray::add_click_handler(ClickHandler handler) {
  return click_handlers_.add(std::move(handler));
}

void Tray::remove_click_handler(ListenerId id) {
  click_handlers_.remove(id);
}

Status Tray::click(std::string_view id) {
  std::optional<TrayItem> clicked = item(id);
  if (!clicked) return unknown_item(id);
  if (!clicked->enabled) return Error("Tray item is disabled: " + std::string(id));
  click_handlers_.notify(clicked->id);
  return {};
}

Status Tray::update(std::string_view id, const std::function<void(TrayItem&)>& change) {
  std::lock_guard guard(mutex_);
  auto it = std::find_if(items_.begin(), items_.end(), [id](const TrayItem& item) { return item.id == id; });
  if (it == items_.end()) return unknown_item(id);
  change(*it);
  return {};
}

}  // namespace tavrelo::host
