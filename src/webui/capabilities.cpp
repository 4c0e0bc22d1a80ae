#include "webui/capabilities.h"

#include <algorithm>
#include <initializer_list>
#include <span>

namespace tavrelo::webui {

namespace {

// `listed`: the own pages of the windows an entry lists only. What lets a page take data off the
// desktop (writing files, reading handed-over ones, dialogs that hand files over, addresses given
// to the browser) and what replaces the program goes only to the windows whose pages call it, so
// a pop-up that shows remote or model-written content gains nothing from a script slipped in.
enum class Granted { windows_and_picker, windows, picker, listed };

struct Entry {
  std::string_view plugin;
  std::initializer_list<std::string_view> commands;
  Granted to;
  const CommandScope* scope = nullptr;
  std::span<const std::string_view> labels = {};
};

constexpr std::string_view kMainOnly[] = {kMainWindowLabel};
// The snippet editor's attachments (main) and the files dropped on the snippet creator.
constexpr std::string_view kFileReaders[] = {kMainWindowLabel, "ai-creator-menu"};
// Pages that confirm with a message dialog and open the links of rendered answers.
constexpr std::string_view kAnswerPages[] = {kMainWindowLabel, "floating-sidebar", "ai-chatbot"};

// The speech overlay recognises what the microphone hears.
constexpr std::string_view kSpeechOverlay[] = {"speech-overlay"};

constexpr std::string_view kReadAnywhere[] = {"$APP/**",  "$DOWNLOAD/**", "$DESKTOP/**", "$DOCUMENT/**",
                                              "$HOME/**", "$TEMP/**",     "**"};
constexpr std::string_view kOpenerUrls[] = {"mailto:*", "tel:*", "http://*", "https://*"};

const CommandScope kScopeReadFile{"path", kReadAnywhere, {}};
const CommandScope kFsPluginScope{"path", {}, {}};
const CommandScope kOpenerPluginScope{"url", kOpenerUrls, {}};

const Entry kEntries[] = {
    {"app",
     {"bundle_type", "identifier", "name", "register_listener", "remove_listener",
      "supports_multiple_windows", "framework_version", "version"},
     Granted::windows_and_picker},
    {"event", {"emit", "emit_to", "listen", "unlisten"}, Granted::windows_and_picker},
    {"image", {"from_bytes", "from_path", "new", "rgba", "size"}, Granted::windows_and_picker},
    {"menu",
     {"append",
      "create_default",
      "get",
      "insert",
      "is_checked",
      "is_enabled",
      "items",
      "new",
      "popup",
      "prepend",
      "remove",
      "remove_at",
      "set_accelerator",
      "set_as_app_menu",
      "set_as_help_menu_for_nsapp",
      "set_as_window_menu",
      "set_as_windows_menu_for_nsapp",
      "set_checked",
      "set_enabled",
      "set_icon",
      "set_text",
      "text"},
     Granted::windows_and_picker},
    {"path",
     {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"},
     Granted::windows_and_picker},
    {"resources", {"close"}, Granted::windows_and_picker},
    {"tray",
     {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template",
      "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip",
      "set_visible"},
     Granted::windows_and_picker},
    {"webview",
     {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"},
     Granted::windows_and_picker},
    {"webview", {"create_webview_window"}, Granted::windows},
    {"window",
     {"activity_name",      "available_monitors", "current_monitor", "cursor_position",
      "get_all_windows",    "inner_position",     "inner_size",      "internal_toggle_maximize",
      "is_always_on_top",   "is_closable",        "is_decorated",    "is_enabled",
      "is_focused",         "is_fullscreen",      "is_maximizable",  "is_maximized",
      "is_minimizable",     "is_minimized",       "is_resizable",    "is_visible",
      "monitor_from_point", "outer_position",     "outer_size",      "primary_monitor",
      "scale_factor",       "scene_identifier",   "theme",           "title"},
     Granted::windows_and_picker},
    {"window", {"close", "set_focus"}, Granted::windows_and_picker},
    {"window", {"destroy"}, Granted::picker},
    {"window",
     {"center", "hide", "set_position", "set_size", "show", "start_dragging", "start_resize_dragging"},
     Granted::windows},
    {"dialog", {"message"}, Granted::listed, nullptr, kAnswerPages},
    {"dialog", {"open", "save"}, Granted::listed, nullptr, kMainOnly},
    {"fs",
     {"exists", "mkdir", "read_dir", "read_file", "read_text_file", "read_text_file_lines",
      "read_text_file_lines_next"},
     Granted::listed,
     nullptr,
     kFileReaders},
    // Only to the file the user has just chosen in the window's save dialog (see the command).
    {"fs", {"write_text_file"}, Granted::listed, nullptr, kMainOnly},
    {"fs", {"read_file"}, Granted::listed, &kScopeReadFile, kFileReaders},
    {"global-shortcut", {"is_registered", "register", "unregister"}, Granted::windows},
    {"opener", {"open_url"}, Granted::listed, nullptr, kAnswerPages},
    // The main window opens the cheat sheet it has just saved; the command admits no other file.
    {"opener", {"open_path", "reveal_item_in_dir"}, Granted::listed, nullptr, kMainOnly},
    {"process", {"restart"}, Granted::listed, nullptr, kMainOnly},
    {"speech-recognition", {"start", "stop"}, Granted::listed, nullptr, kSpeechOverlay},
    {"speech-synthesis", {"speak", "cancel"}, Granted::listed, nullptr, kSpeechOverlay},
    {"updater",
     {"check", "download", "download_and_install", "install"},
     Granted::listed,
     nullptr,
     kMainOnly},
};

constexpr std::string_view kPrefix = "plugin:";

// "plugin:{plugin}|{command}" split in two; none for any other name.
std::optional<std::pair<std::string_view, std::string_view>> split_command(std::string_view name) {
  if (!name.starts_with(kPrefix)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  std::size_t bar = name.find('|');
  if (bar == std::string_view::npos) return std::nullopt;
  return std::make_pair(name.substr(0, bar), name.substr(bar + 1));
}

bool is_window_label(std::string_view label) {
  return std::find(kCapabilityWindowLabels.begin(), kCapabilityWindowLabels.end(), label) !=
         kCapabilityWindowLabels.end();
}

bool is_picker_context(const PageOrigin& origin) {
  if (!origin.remote_address) return true;
  return std::any_of(
      kPickerRemotePatterns.begin(), kPickerRemotePatterns.end(),
      [&](std::string_view pattern) { return wildcard_match(pattern, *origin.remote_address); });
}

bool entry_matches(const Entry& entry, std::string_view label, const PageOrigin& origin) {
  if (entry.to == Granted::listed)
    return !origin.remote_address &&
           std::find(entry.labels.begin(), entry.labels.end(), label) != entry.labels.end();
  bool by_windows = entry.to != Granted::picker && !origin.remote_address && is_window_label(label);
  bool by_picker = entry.to != Granted::windows && label == kPickerLabel && is_picker_context(origin);
  return by_windows || by_picker;
}

bool names(const Entry& entry, std::string_view plugin, std::string_view command) {
  return entry.plugin == plugin &&
         std::find(entry.commands.begin(), entry.commands.end(), command) != entry.commands.end();
}

std::optional<CommandScope> plugin_wide_scope(std::string_view plugin) {
  if (plugin == "fs") return kFsPluginScope;
  if (plugin == "opener") return kOpenerPluginScope;
  return std::nullopt;
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view text) {
  // Iterative matching with one backtrack point: linear enough for short patterns.
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string acl_refusal_text(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

Result<Grant> check_framework_command(std::string_view label, const PageOrigin& origin,
                                      std::string_view command) {
  auto parts = split_command(command);
  if (!parts) return make_error(acl_refusal_text(command));
  auto [plugin, name] = *parts;
  Grant grant;
  bool matched = false;
  for (const Entry& entry : kEntries) {
    if (!names(entry, plugin, name) || !entry_matches(entry, label, origin)) continue;
    matched = true;
    if (entry.scope) grant.command_scopes.push_back(*entry.scope);
  }
  if (!matched) return make_error(acl_refusal_text(command));
  grant.plugin_scope = plugin_wide_scope(plugin);
  return grant;
}

std::vector<std::string> framework_commands_for(std::string_view label) {
  std::vector<std::string> commands;
  for (const Entry& entry : kEntries) {
    if (!entry_matches(entry, label, PageOrigin::own_pages())) continue;
    for (std::string_view command : entry.commands) {
      commands.push_back(std::string(kPrefix) + std::string(entry.plugin) + "|" + std::string(command));
    }
  }
  std::sort(commands.begin(), commands.end());
  commands.erase(std::unique(commands.begin(), commands.end()), commands.end());
  return commands;
}

bool opener_allows_url(std::string_view url) {
  return std::any_of(kOpenerUrls, kOpenerUrls + std::size(kOpenerUrls),
                     [&](std::string_view pattern) { return wildcard_match(pattern, url); });
}

}  // namespace tavrelo::webui
