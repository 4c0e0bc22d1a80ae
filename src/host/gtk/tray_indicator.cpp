#include "host/gtk/tray_indicator.h"

#include <libayatana-appindicator/app-indicator.h>

#include <filesystem>

#include "utils/log.h"

namespace tavrelo::host::gtk {

namespace {

constexpr std::string_view kTrayTarget = "tavrelo_lib::tray";

// The model's id of a menu item, kept on the item and freed with it.
constexpr const char* kItemIdKey = "tavrelo-tray-item-id";

void on_item_activated(GtkMenuItem* item, gpointer tray) {
  const auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), kItemIdKey));
  if (Status clicked = static_cast<Tray*>(tray)->click(id); !clicked)
    log::warn(kTrayTarget, "[TRAY] Menu item not clicked: " + clicked.error_text());
}

GtkWidget* build_item(Tray& tray, const TrayItem& item) {
  if (item.separator) return gtk_separator_menu_item_new();
  GtkWidget* widget = item.checked ? gtk_check_menu_item_new_with_label(item.text.c_str())
                                   : gtk_menu_item_new_with_label(item.text.c_str());
  // Set before connecting: setting the tick emits "activate" itself.
  if (item.checked) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), *item.checked);
  gtk_widget_set_sensitive(widget, item.enabled);
  g_object_set_data_full(G_OBJECT(widget), kItemIdKey, g_strdup(item.id.c_str()), g_free);
  g_signal_connect(widget, "activate", G_CALLBACK(on_item_activated), &tray);
  return widget;
}

GtkWidget* build_menu(Tray& tray, const std::vector<TrayItem>& items) {
  GtkWidget* menu = gtk_menu_new();
  g_object_ref_sink(menu);
  for (const TrayItem& item : items) gtk_menu_shell_append(GTK_MENU_SHELL(menu), build_item(tray, item));
  gtk_widget_show_all(menu);
  return menu;
}

}  // namespace

struct GtkTrayIndicator::Widgets {
  Tray& tray;
  const std::string icon;
  AppIndicator* indicator = nullptr;
  GtkWidget* menu = nullptr;

  Widgets(Tray& tray, std::string icon) : tray(tray), icon(std::move(icon)) {}
  Widgets(const Widgets&) = delete;
  Widgets& operator=(const Widgets&) = delete;
  ~Widgets() {
    if (indicator != nullptr) {
      app_indicator_set_status(indicator, APP_INDICATOR_STATUS_PASSIVE);
      g_object_unref(indicator);
    }
    drop_menu();
  }

  void drop_menu() {
    if (menu != nullptr) g_object_unref(menu);
    menu = nullptr;
  }

  void ensure_indicator(const std::string& id) {
    if (indicator != nullptr) return;
    // A file is found through its folder as a theme path; anything else is a themed icon name.
    const std::filesystem::path path(icon);
    const bool is_file = path.is_absolute();
    const std::string name = is_file ? path.stem().string() : icon;
    indicator = app_indicator_new(id.c_str(), name.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
    if (is_file) app_indicator_set_icon_theme_path(indicator, path.parent_path().c_str());
  }

  void show(const TraySnapshot& snapshot) {
    ensure_indicator(snapshot.id);
    GtkWidget* built = build_menu(tray, snapshot.menu);
    app_indicator_set_menu(indicator, GTK_MENU(built));
    drop_menu();
    menu = built;
    app_indicator_set_title(indicator, snapshot.tooltip.c_str());
    app_indicator_set_status(indicator,
                             snapshot.shown ? APP_INDICATOR_STATUS_ACTIVE : APP_INDICATOR_STATUS_PASSIVE);
  }

  void hide() {
    if (indicator != nullptr) app_indicator_set_status(indicator, APP_INDICATOR_STATUS_PASSIVE);
    drop_menu();
  }
};

GtkTrayIndicator::GtkTrayIndicator(Tray& tray, MainThread& main_thread, std::string icon)
    : main_thread_(main_thread), widgets_(std::make_shared<Widgets>(tray, std::move(icon))) {}

GtkTrayIndicator::~GtkTrayIndicator() {
  // The widgets are GTK objects: they go on the main thread, after the work queued before.
  (void)main_thread_.run_on_main([widgets = std::move(widgets_)]() mutable { widgets.reset(); });
}

void GtkTrayIndicator::icon_changed(const TraySnapshot& snapshot) {
  on_main([snapshot](Widgets& widgets) { widgets.show(snapshot); });
}

void GtkTrayIndicator::icon_removed() {
  on_main([](Widgets& widgets) { widgets.hide(); });
}

GtkMenu* GtkTrayIndicator::menu() const {
  return widgets_->menu == nullptr ? nullptr : GTK_MENU(widgets_->menu);
}

void GtkTrayIndicator::on_main(std::function<void(Widgets&)> change) {
  // Never waits: the tray calls in while it presents, and the main thread may be clicking it.
  (void)main_thread_.run_on_main([widgets = widgets_, change = std::move(change)] { change(*widgets); });
}

}  // namespace tavrelo::host::gtk
