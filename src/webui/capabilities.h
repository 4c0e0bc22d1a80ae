#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "utils/result.h"

namespace tavrelo::webui {

// Which framework commands ("plugin:{plugin}|{command}") a window's page may call. The
// program's own commands are outside this table. Two capabilities grant them:
// - W, for the windows: the application's own pages in any of the fifteen windows;
// - P, for the picker: the "inspect-picker" window, with its own pages or any remote http or
//   https page it shows.
// Commands that let a page take data off the desktop or replace the program are narrowed to the
// windows whose pages call them: files (writing to a just-chosen file, reading handed-over ones)
// and the open and save dialogs, the updater, restarting, and revealing or opening saved files
// for "main"; reading files also for "ai-creator-menu"; message dialogs and opening addresses
// for "main", "floating-sidebar" and "ai-chatbot".

inline constexpr std::array<std::string_view, 15> kCapabilityWindowLabels = {
    "main",           "magic-menu",         "clipboard-menu",   "ai-creator-menu",  "input-modal",
    "downloads-menu", "mfa-menu",           "tasks-menu",       "speech-overlay",   "ghost-text-overlay",
    "ai-chatbot",     "floating-icon",      "floating-sidebar", "pomodoro-overlay", "inspect-picker",
};
inline constexpr std::string_view kPickerLabel = "inspect-picker";
inline constexpr std::string_view kMainWindowLabel = "main";

// The remote address patterns of capability P: together any http or https address.
inline constexpr std::array<std::string_view, 4> kPickerRemotePatterns = {"http://*", "https://*", "http://*/*",
                                                                          "https://*/*"};

// Where the calling page comes from: the embedded pages, or a remote address.
struct PageOrigin {
  std::optional<std::string_view> remote_address;  // none: the application's own pages

  static PageOrigin own_pages() { return {}; }
  static PageOrigin remote(std::string_view address) { return {address}; }
};

// Allowed and denied patterns of a command scope ("path" for the file plugin, "url" for the
// opener).
struct CommandScope {
  std::string_view field;
  std::span<const std::string_view> allow;
  std::span<const std::string_view> deny;
};

// What a granted call runs with: the scopes of every matching entry, then its plugin's
// plugin-wide scope when the plugin has one.
struct Grant {
  std::vector<CommandScope> command_scopes;
  std::optional<CommandScope> plugin_scope;
};

// The grants for `command` called by `origin` in the window `label`, or the refusal
// "Command {command} not allowed by ACL".
Result<Grant> check_framework_command(std::string_view label, const PageOrigin& origin, std::string_view command);

// Every framework command the window's own pages may call, sorted (for a per-label allow-list).
std::vector<std::string> framework_commands_for(std::string_view label);

// "Command {command} not allowed by ACL".
std::string acl_refusal_text(std::string_view command);

// Whether the opener's plugin-wide scope ("mailto:*", "tel:*", "http://*", "https://*") admits
// `url`.
bool opener_allows_url(std::string_view url);

// A pattern where "*" stands for any run of characters (none included); "**" likewise.
bool wildcard_match(std::string_view pattern, std::string_view text);

}  // namespace tavrelo::webui
