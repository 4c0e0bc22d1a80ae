#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/listeners.h"
#include "utils/result.h"

namespace tavrelo::host {

struct TrayItem {
  std::string id;
  std::string text;
  bool enabled = true;
  std::optional<bool> checked;  // a check item when set
  bool operator==(const TrayItem&) const = default;
};

// The tray icon and its menu, as a model: what the menu shows, and who hears a click.
class Tray {
 public:
  using ClickHandler = std::function<void(const std::string& item_id)>;

  // Replaces the menu; item ids must be unique and non-empty.
  Status set_menu(std::vector<TrayItem> items);
  std::vector<TrayItem> items() const;
  std::optional<TrayItem> item(std::string_view id) const;

  Status set_text(std::string_view id, std::string text);
  Status set_enabled(std::string_view id, bool enabled);
  Status set_checked(std::string_view id, bool checked);
  Status remove(std::string_view id);

  void set_tooltip(std::string tooltip);
  std::string tooltip() const;
  void set_visible(bool visible);
  bool visible() const;

  ListenerId add_click_handler(ClickHandler handler);
  void remove_click_handler(ListenerId id);

  // Simulated desktop: the user picks a menu item. Fails for an unknown or disabled item.
  Status click(std::string_view id);

 private:
  Status update(std::string_view id, const std::function<void(TrayItem&)>& change);

  mutable std::mutex mutex_;
  std::vector<TrayItem> items_;
  std::string tooltip_;
  bool visible_ = true;
  Listeners<const std::string&> click_handlers_;
};

}  // namespace tavrelo::host
