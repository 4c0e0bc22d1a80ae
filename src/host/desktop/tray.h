#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/threads/listeners.h"
#include "utils/result.h"

namespace tavrelo::host {

struct TrayItem {
  std::string id;
  std::string text;
  bool enabled = true;
  std::optional<bool> checked;  // a check item when set
  bool separator = false;       // a divider line: no id, no text, never clicked
  bool operator==(const TrayItem&) const = default;
};

TrayItem tray_separator();

enum class TrayMouseButton { left, right, middle };
enum class TrayButtonState { down, up };
enum class TrayIconEventKind { click, double_click, hover };

// What the pointer did on the icon; the button and its state tell a click apart, a double click
// carries its button, a hover neither.
struct TrayIconEvent {
  TrayIconEventKind kind = TrayIconEventKind::click;
  TrayMouseButton button = TrayMouseButton::left;
  TrayButtonState state = TrayButtonState::up;
};

// What the icon is built with. Its handlers hear the clicks on its menu and the pointer on it.
struct TrayIconOptions {
  std::string id;
  std::string tooltip;
  std::vector<TrayItem> menu;
  std::function<void(const std::string& item_id)> on_menu;
  std::function<void(const TrayIconEvent& event)> on_icon;
};

// What a real desktop shows of the icon: its id, tooltip and menu, and whether the shell shows it.
struct TraySnapshot {
  std::string id;
  std::string tooltip;
  std::vector<TrayItem> menu;
  bool shown = true;
  bool operator==(const TraySnapshot&) const = default;
};

// Presents the model on a real desktop. Called outside the tray's lock, one call at a time and
// always with the latest state, from the thread that changed the model; it hands the work to its
// own thread and never calls back into the tray from these calls.
class TrayPresenter {
 public:
  virtual ~TrayPresenter() = default;
  virtual void icon_changed(const TraySnapshot& snapshot) = 0;
  virtual void icon_removed() = 0;
  // Whether the desktop has a tray that shows the icon (any thread).
  virtual bool has_tray() const { return true; }
};

// The program's notification-area icon and its menu, as a model: what the menu shows, whether
// the shell shows the icon, and who hears a click. The program has one icon: building one
// replaces the one before.
//
// Thread-safe. Handlers run on the thread that reports the click, after the lock is released.
class Tray {
 public:
  // A real desktop's presenter: it hears the current icon at once and every change after; null
  // leaves the model headless.
  void set_presenter(std::shared_ptr<TrayPresenter> presenter);

  // The id under which the simulated desktop registers its "TaskbarCreated" window message: a
  // fixed value from the range of registered messages (0xC000-0xFFFF).
  static constexpr std::uint32_t kTaskbarCreatedMessage = 0xC0A7;

  // Fails for an empty id, or a menu whose item ids are empty or repeated; the icon before stays.
  Status create_icon(TrayIconOptions options);
  // Takes the icon with that id out of the registry, so that the shell drops it at once; false
  // when there is no such icon.
  bool remove_icon(std::string_view id);
  // The id of the icon in the registry; none once removed or before one was built.
  std::optional<std::string> icon_id() const;
  // Whether the shell shows the icon: it forgets every icon when it restarts.
  bool visible() const;
  // Whether the user can reach the program through the icon: it is shown, and a real desktop
  // has a tray to show it in (many a Linux desktop has none).
  bool reachable() const;
  std::string tooltip() const;

  std::vector<TrayItem> items() const;
  std::optional<TrayItem> item(std::string_view id) const;
  Status set_text(std::string_view id, std::string text);
  Status set_enabled(std::string_view id, bool enabled);
  Status set_checked(std::string_view id, bool checked);

  // Simulated desktop: the user picks a menu item; a check item flips its tick first, as the
  // shell does. Fails without an icon and for an unknown or disabled item.
  Status click(std::string_view id);
  // Simulated desktop: the pointer on the icon. Fails without a shown icon.
  Status icon_event(const TrayIconEvent& event);

  // RegisterWindowMessage("TaskbarCreated") on the simulated desktop.
  std::uint32_t taskbar_created_message() const { return kTaskbarCreatedMessage; }
  // Hears the shell's broadcast with the message id.
  ListenerId add_taskbar_created_listener(std::function<void(std::uint32_t message)> listener);
  void remove_taskbar_created_listener(ListenerId id);
  // Simulated desktop: the shell restarted. It forgets the icon it showed and then tells every
  // top-level window "TaskbarCreated".
  void broadcast_taskbar_created();

 private:
  struct Icon {
    TrayIconOptions options;
    bool shown = true;
  };

  Status update(std::string_view id, const std::function<void(TrayItem&)>& change);
  // Tells the presenter the state as it is now; serialised so that the last call it hears is
  // the latest state even when two threads change the tray at once.
  void present();

  mutable std::mutex mutex_;
  std::mutex presenting_;
  std::shared_ptr<TrayPresenter> presenter_;
  std::optional<Icon> icon_;
  Listeners<std::uint32_t> taskbar_created_;
};

}  // namespace tavrelo::host
