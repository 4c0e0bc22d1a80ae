#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "window_model/main_thread.h"
#include "host/desktop/tray.h"

namespace tavrelo::host::gtk {

// Shows the tray model as a status-notifier indicator with a GTK menu. Changes arrive from any
// thread and are built on the main thread; picking an item there clicks it in the model (which
// flips a check item). Without a status-notifier host on the session bus the indicator is not
// visible, which is not an error.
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

  // The menu built for the latest icon; null before one or after it was removed. Main thread.
  GtkMenu* menu() const;

 private:
  struct Widgets;

  // Hands `change` to the main thread together with the widgets it works on.
  void on_main(std::function<void(Widgets&)> change);

  MainThread& main_thread_;
  // Touched only on the main thread; shared with the tasks under way there.
  std::shared_ptr<Widgets> widgets_;
};

}  // namespace tavrelo::host::gtk
