#include "host/gtk/tray_indicator.h"

#include <libayatana-appindicator/app-indicator.h>

#include <atomic>
#include <filesystem>

#include "utils/log.h"

namespace tavrelo::host::gtk {

namespace {

constexpr std::string_view kTrayTarget = "tavrelo_lib::tray";

// The model's id of a menu item, kept on the item and freed with it.
constexpr const char* kItemIdKey = "tavrelo-tray-item-id";
// How long the start-up may wait for the session bus to say whether it has a tray.
constexpr int kBusAnswerTimeoutMs = 500;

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

// Whether the session bus has a status-notifier host: the tray of most desktops today, which
// shows indicators. Without a bus, or a watcher with no host, there is none.
bool status_notifier_host_present() {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    g_clear_error(&error);
    return false;
  }
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties",
      "Get", g_variant_new("(ss)", "org.kde.StatusNotifierWatcher", "IsStatusNotifierHostRegistered"),
      G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kBusAnswerTimeoutMs, nullptr, &error);
  g_object_unref(bus);
  if (reply == nullptr) {
    g_clear_error(&error);
    return false;
  }
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  const bool registered = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
  g_variant_unref(value);
  g_variant_unref(reply);
  return registered;
}

}  // namespace

// The icon is shown one of two ways, chosen at the first icon: as a status-notifier indicator
// where the session has a host for them, otherwise as an icon in an XEmbed system tray (the
// trays of panels such as tint2), which a left click toggles and a right click opens the menu of.
struct GtkTrayIndicator::Widgets {
  Tray& tray;
  const std::string icon;
  std::optional<bool> notifier_host;
  AppIndicator* indicator = nullptr;
  GtkStatusIcon* status_icon = nullptr;
  GtkWidget* menu = nullptr;
  // Whether a tray shows the icon; read from any thread.
  std::atomic<bool> in_tray{true};

  Widgets(Tray& tray, std::string icon) : tray(tray), icon(std::move(icon)) {}
  Widgets(const Widgets&) = delete;
  Widgets& operator=(const Widgets&) = delete;
  ~Widgets() {
    if (indicator != nullptr) {
      app_indicator_set_status(indicator, APP_INDICATOR_STATUS_PASSIVE);
      g_object_unref(indicator);
    }
    if (status_icon != nullptr) {
      g_signal_handlers_disconnect_by_data(status_icon, this);
      G_GNUC_BEGIN_IGNORE_DEPRECATIONS
      gtk_status_icon_set_visible(status_icon, FALSE);
      G_GNUC_END_IGNORE_DEPRECATIONS
      g_object_unref(status_icon);
    }
    drop_menu();
  }

  void drop_menu() {
    if (menu != nullptr) g_object_unref(menu);
    menu = nullptr;
  }

  bool is_file() const { return std::filesystem::path(icon).is_absolute(); }

  void ensure_indicator(const std::string& id) {
    if (indicator != nullptr) return;
    // A file is found through its folder as a theme path; anything else is a themed icon name.
    const std::filesystem::path path(icon);
    const std::string name = is_file() ? path.stem().string() : icon;
    indicator = app_indicator_new(id.c_str(), name.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
    if (is_file()) app_indicator_set_icon_theme_path(indicator, path.parent_path().c_str());
  }

  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  void ensure_status_icon(const std::string& id) {
    if (status_icon != nullptr) return;
    status_icon = is_file() ? gtk_status_icon_new_from_file(icon.c_str())
                            : gtk_status_icon_new_from_icon_name(icon.c_str());
    gtk_status_icon_set_name(status_icon, id.c_str());
    g_signal_connect(status_icon, "activate", G_CALLBACK(on_status_icon_activate), this);
    g_signal_connect(status_icon, "popup-menu", G_CALLBACK(on_status_icon_popup), this);
    g_signal_connect(status_icon, "notify::embedded", G_CALLBACK(on_status_icon_embedded), this);
    in_tray = gtk_status_icon_is_embedded(status_icon) != FALSE;
  }

  static void on_status_icon_activate(GtkStatusIcon*, gpointer self) {
    auto& widgets = *static_cast<Widgets*>(self);
    if (Status clicked =
            widgets.tray.icon_event({TrayIconEventKind::click, TrayMouseButton::left, TrayButtonState::up});
        !clicked)
      log::warn(kTrayTarget, "[TRAY] Icon click not delivered: " + clicked.error_text());
  }

  static void on_status_icon_popup(GtkStatusIcon* icon, guint button, guint time, gpointer self) {
    auto& widgets = *static_cast<Widgets*>(self);
    if (widgets.menu == nullptr) return;
    gtk_menu_popup(GTK_MENU(widgets.menu), nullptr, nullptr, gtk_status_icon_position_menu, icon, button,
                   time);
  }

  static void on_status_icon_embedded(GtkStatusIcon* icon, GParamSpec*, gpointer self) {
    static_cast<Widgets*>(self)->in_tray = gtk_status_icon_is_embedded(icon) != FALSE;
  }

  void show_in_system_tray(const TraySnapshot& snapshot) {
    ensure_status_icon(snapshot.id);
    gtk_status_icon_set_tooltip_text(status_icon, snapshot.tooltip.c_str());
    gtk_status_icon_set_title(status_icon, snapshot.tooltip.c_str());
    gtk_status_icon_set_visible(status_icon, snapshot.shown);
  }

  void hide_from_system_tray() {
    if (status_icon != nullptr) gtk_status_icon_set_visible(status_icon, FALSE);
  }
  G_GNUC_END_IGNORE_DEPRECATIONS

  void show_as_indicator(const TraySnapshot& snapshot) {
    ensure_indicator(snapshot.id);
    app_indicator_set_menu(indicator, GTK_MENU(menu));
    app_indicator_set_title(indicator, snapshot.tooltip.c_str());
    app_indicator_set_status(indicator,
                             snapshot.shown ? APP_INDICATOR_STATUS_ACTIVE : APP_INDICATOR_STATUS_PASSIVE);
  }

  void show(const TraySnapshot& snapshot) {
    if (!notifier_host) notifier_host = status_notifier_host_present();
    GtkWidget* built = build_menu(tray, snapshot.menu);
    drop_menu();
    menu = built;
    if (*notifier_host) {
      show_as_indicator(snapshot);
    } else {
      show_in_system_tray(snapshot);
    }
  }

  void hide() {
    if (indicator != nullptr) app_indicator_set_status(indicator, APP_INDICATOR_STATUS_PASSIVE);
    hide_from_system_tray();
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

bool GtkTrayIndicator::has_tray() const {
  return widgets_->in_tray;
}

GtkMenu* GtkTrayIndicator::menu() const {
  return widgets_->menu == nullptr ? nullptr : GTK_MENU(widgets_->menu);
}

std::optional<std::uint64_t> GtkTrayIndicator::system_tray_icon() const {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  if (widgets_->status_icon == nullptr || !gtk_status_icon_is_embedded(widgets_->status_icon))
    return std::nullopt;
  return gtk_status_icon_get_x11_window_id(widgets_->status_icon);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

void GtkTrayIndicator::on_main(std::function<void(Widgets&)> change) {
  // Never waits: the tray calls in while it presents, and the main thread may be clicking it.
  (void)main_thread_.run_on_main([widgets = widgets_, change = std::move(change)] { change(*widgets); });
}

}  // namespace tavrelo::host::gtk
