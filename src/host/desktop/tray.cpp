#include "host/desktop/tray.h"

#include <algorithm>
#include <set>

namespace tavrelo::host {

namespace {

Error unknown_item(std::string_view id) {
  return Error("Tray item not found: " + std::string(id));
}

Error no_icon() {
  return Error("There is no tray icon");
}

// The item with that id in `menu` (a separator never matches); null when there is none.
template <typename Menu>
auto* find_item(Menu& menu, std::string_view id) {
  auto it = std::find_if(menu.begin(), menu.end(),
                         [id](const TrayItem& item) { return !item.separator && item.id == id; });
  return it == menu.end() ? nullptr : &*it;
}

Status check_menu(const std::vector<TrayItem>& items) {
  std::set<std::string_view> ids;
  for (const TrayItem& item : items) {
    if (item.separator) continue;
    if (item.id.empty()) return Error("A tray item needs an id");
    if (!ids.insert(item.id).second) return Error("Duplicate tray item id: " + item.id);
  }
  return {};
}

}  // namespace

TrayItem tray_separator() {
  TrayItem separator;
  separator.separator = true;
  return separator;
}

Status Tray::create_icon(TrayIconOptions options) {
  if (options.id.empty()) return Error("A tray icon needs an id");
  TAVRELO_TRY(check_menu(options.menu));
  // The replaced icon's handlers are destroyed outside the lock, like a removed icon's.
  std::optional<Icon> replaced = Icon{std::move(options)};
  {
    std::lock_guard guard(mutex_);
    replaced.swap(icon_);
  }
  present();
  return {};
}

bool Tray::remove_icon(std::string_view id) {
  // The handlers are destroyed outside the lock: what they hold may call back into the tray.
  std::optional<Icon> removed;
  {
    std::lock_guard guard(mutex_);
    if (!icon_ || icon_->options.id != id) return false;
    removed.swap(icon_);
  }
  present();
  return true;
}

std::optional<std::string> Tray::icon_id() const {
  std::lock_guard guard(mutex_);
  if (!icon_) return std::nullopt;
  return icon_->options.id;
}

bool Tray::visible() const {
  std::lock_guard guard(mutex_);
  return icon_ && icon_->shown;
}

bool Tray::reachable() const {
  std::shared_ptr<TrayPresenter> presenter;
  {
    std::lock_guard guard(mutex_);
    if (!icon_ || !icon_->shown) return false;
    presenter = presenter_;
  }
  return !presenter || presenter->has_tray();
}

std::string Tray::tooltip() const {
  std::lock_guard guard(mutex_);
  return icon_ ? icon_->options.tooltip : std::string();
}

std::vector<TrayItem> Tray::items() const {
  std::lock_guard guard(mutex_);
  return icon_ ? icon_->options.menu : std::vector<TrayItem>();
}

std::optional<TrayItem> Tray::item(std::string_view id) const {
  std::lock_guard guard(mutex_);
  if (!icon_) return std::nullopt;
  const TrayItem* found = find_item(icon_->options.menu, id);
  if (found == nullptr) return std::nullopt;
  return *found;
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

Status Tray::click(std::string_view id) {
  std::function<void(const std::string&)> handler;
  std::string clicked;
  {
    std::lock_guard guard(mutex_);
    if (!icon_) return no_icon();
    if (!icon_->shown) return Error("The tray icon is not shown");
    TrayItem* item = find_item(icon_->options.menu, id);
    if (item == nullptr) return unknown_item(id);
    if (!item->enabled) return Error("Tray item is disabled: " + std::string(id));
    if (item->checked) item->checked = !*item->checked;
    handler = icon_->options.on_menu;
    clicked = item->id;
  }
  present();
  if (handler) handler(clicked);
  return {};
}

Status Tray::icon_event(const TrayIconEvent& event) {
  std::function<void(const TrayIconEvent&)> handler;
  {
    std::lock_guard guard(mutex_);
    if (!icon_) return no_icon();
    if (!icon_->shown) return Error("The tray icon is not shown");
    handler = icon_->options.on_icon;
  }
  if (handler) handler(event);
  return {};
}

ListenerId Tray::add_taskbar_created_listener(std::function<void(std::uint32_t message)> listener) {
  return taskbar_created_.add(std::move(listener));
}

void Tray::remove_taskbar_created_listener(ListenerId id) {
  taskbar_created_.remove(id);
}

void Tray::broadcast_taskbar_created() {
  {
    std::lock_guard guard(mutex_);
    if (icon_) icon_->shown = false;
  }
  present();
  taskbar_created_.notify(kTaskbarCreatedMessage);
}

void Tray::set_presenter(std::shared_ptr<TrayPresenter> presenter) {
  {
    std::lock_guard guard(mutex_);
    presenter_ = std::move(presenter);
  }
  present();
}

Status Tray::update(std::string_view id, const std::function<void(TrayItem&)>& change) {
  {
    std::lock_guard guard(mutex_);
    if (!icon_) return no_icon();
    TrayItem* item = find_item(icon_->options.menu, id);
    if (item == nullptr) return unknown_item(id);
    change(*item);
  }
  present();
  return {};
}

void Tray::present() {
  std::lock_guard presenting(presenting_);
  std::shared_ptr<TrayPresenter> presenter;
  std::optional<TraySnapshot> snapshot;
  {
    std::lock_guard guard(mutex_);
    presenter = presenter_;
    if (icon_)
      snapshot = TraySnapshot{icon_->options.id, icon_->options.tooltip, icon_->options.menu, icon_->shown};
  }
  if (!presenter) return;
  if (snapshot)
    presenter->icon_changed(*snapshot);
  else
    presenter->icon_removed();
}

}  // namespace tavrelo::host
