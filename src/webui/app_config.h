#pragma once

// Room src/webui: embedded pages, window capabilities. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <array>
#include <cstdint>
#include <string_view>

#include "utils/version.h"
#include "webui/updater_key.h"

namespace tavrelo::webui {

// Who the application is. Fixed at build time; nothing here is read from a file or a setting.
struct AppIdentity {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;
  std::string_view package_name;
  std::string_view package_description;
};

inline constexpr AppIdentity kAppIdentity{
    "Tavrelo",
    kVersion,
    "com.quorvintalmeshadex.tavrelo",
    "tavrelo",
    "Tavrelo — Smart AI-Powered Snippet Manager & Text Expander",
};

// The one window the configuration creates; every other window is created at run time.
struct MainWindowConfig {
  std::string_view label;
  std::string_view url;  // the boot document, loaded without a query string
  std::string_view title;
  std::uint32_t width, height;
  std::uint32_t min_width, min_height;
  bool visible;  // created hidden; the start-up shows it unless started with "--autostart"
  bool center;
  bool resizable, maximizable, minimizable, closable;
  bool decorations;
  bool transparent;
  bool always_on_top, skip_taskbar;
  bool drag_drop_enabled;
  bool shadow, focus;
  bool use_https_scheme;
  bool zoom_hotkeys_enabled;
};

inline constexpr MainWindowConfig kMainWindow{
    .label = "main",
    .url = "index.html",
    .title = "Tavrelo — Smart Snippet Expander",
    .width = 1000,
    .height = 650,
    .min_width = 700,
    .min_height = 500,
    .visible = false,
    .center = false,
    .resizable = true,
    .maximizable = true,
    .minimizable = true,
    .closable = true,
    .decorations = true,
    .transparent = false,
    .always_on_top = false,
    .skip_taskbar = false,
    .drag_drop_enabled = true,
    .shadow = true,
    .focus = true,
    .use_https_scheme = false,
    .zoom_hotkeys_enabled = false,
};

// The maker's web host: update manifests, support tickets and documentation live there.
inline constexpr std::string_view kMakerOrigin = "https://tavrelo.app";

struct UpdaterConfig {
  std::string_view endpoint;
  // A minisign public key: the base64 form of the two-line public-key file. It comes from the
  // build setting TAVRELO_UPDATER_PUBLIC_KEY, whose default is a placeholder nobody holds the
  // private half of: with it every update package fails verification.
  std::string_view public_key;
};

inline constexpr UpdaterConfig kUpdater{
    "https://tavrelo.app/api/updater/latest.json",
    kConfiguredUpdaterPublicKey,
};

// Local files the pages may fetch through the asset protocol; "$DOWNLOAD" is the user's
// Downloads folder. Paths picked in the open and save dialogs are added at run time.
inline constexpr std::array<std::string_view, 2> kAssetProtocolScope = {"$DOWNLOAD/**", "$APP/**"};

// The development build loads the pages from the page build's own server on this port.
inline constexpr std::uint16_t kDevelopmentServerPort = 1420;

}  // namespace tavrelo::webui
