#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/desktop/tray.h"
#include "window_model/main_thread.h"

namespace tavrelo::host::gtk {

// Shows the tray model with a GTK menu: as a status-notifier indicator when the session bus has a
// host for them, otherwise as an icon in an XEmbed system tray, whose left click reaches the
// model as a click on the icon. Changes arrive from any thread and are built on the main thread;
// picking an item there clicks it in the model (which flips a check item). A desktop with
// neither tray shows no icon, which is not an error: `has_tray` says so.
//
// The tray and the main thread must outlive the indicator's main-thread work.
class GtkTrayIndicator final : public TrayPresenter {
 public:
  // `icon`: the program's icon file, or the name of a themed icon.
  GtkTrayIndicator(Tray& tray, MainThread& main_thread, std::string icon);
  ~GtkTrayIndicator() override;
  GtkTrayIndicator(const GtkTrayIndicator&) = delete;
  GtkTrayIndicator& operator=(const GtkTrayIndicator&) = delete;

  void icon_changed(const TraySnapshot& snapshot) override;
  void icon_removed() override;
  bool has_tray() const override;

  // The menu built for the latest icon; null before one or after it was removed. Main thread.
  GtkMenu* menu() const;
  // The X window of the icon in an XEmbed system tray; none without one. Main thread.
  std::optional<std::uint64_t> system_tray_icon() const;

 private:
  struct Widgets;

  // Hands `change` to the main thread together with the widgets it works on.
  void on_main(std::function<void(Widgets&)> change);

  MainThread& main_thread_;
  // Touched only on the main thread; shared with the tasks under way there.
  std::shared_ptr<Widgets> widgets_;
};

}  // namespace tavrelo::host::gtk
