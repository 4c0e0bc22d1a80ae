#include "host/default_acl.h"

#include <initializer_list>
#include <string>

#include "commands/command_table.h"
#include "host/labels.h"

namespace tavrelo::host {

namespace {

using Names = std::initializer_list<std::string_view>;

// Own commands that the menus' pages call, from each page's list of commands.
struct PageGrants {
  std::string_view label;
  Names commands;
};

constexpr std::string_view kEveryPageShell = "get_preference";

const PageGrants kMenuPageGrants[] = {
    {"magic-menu",
     {"get_snippet_summaries_paginated", "get_active_app_context", "get_recommendations_cmd",
      "dismiss_recommendation_cmd", "is_blur_enabled", "get_blurred_items", "toggle_snippet_favorite",
      "insert_magic_snippet", "copy_magic_snippet", "hide_magic_menu"}},
    {"clipboard-menu",
     {"get_clipboard_history", "get_active_app_context", "is_blur_enabled", "get_blurred_items",
      "insert_clipboard_entry", "copy_clipboard_entry", "toggle_clipboard_favorite", "get_clipboard_image",
      "telegram_send_image", "telegram_send_text", "set_paste_queue", "paste_next_in_queue",
      "hide_clipboard_menu"}},
    {"ai-creator-menu",
     {"get_groups", "generate_snippet_metadata", "stage_attachment_bytes", "add_snippet",
      "hide_ai_creator_menu"}},
    {"downloads-menu",
     {"fetch_downloads", "insert_downloaded_file", "copy_downloaded_path", "open_downloaded_location"}},
    {"input-modal",
     {"get_pending_input_session", "resolve_input_variable_session", "cancel_input_variable_session"}},
};

// Framework commands: who gets them. `windows` is every window label; `picker` the
// element-picker window alone.
enum class Audience { windows, picker, both };

struct FrameworkGrant {
  std::string_view plugin;
  Names commands;
  Audience audience;
};

const FrameworkGrant kFrameworkGrants[] = {
    {"app",
     {"bundle_type", "identifier", "name", "register_listener", "remove_listener",
      "supports_multiple_windows", "framework_version", "version"},
     Audience::both},
    {"event", {"emit", "emit_to", "listen", "unlisten"}, Audience::both},
    {"image", {"from_bytes", "from_path", "new", "rgba", "size"}, Audience::both},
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
     Audience::both},
    {"path",
     {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"},
     Audience::both},
    {"resources", {"close"}, Audience::both},
    {"tray",
     {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template",
      "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip",
      "set_visible"},
     Audience::both},
    {"webview",
     {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"},
     Audience::both},
    {"webview", {"create_webview_window"}, Audience::windows},
    {"window",
     {"activity_name",      "available_monitors", "current_monitor", "cursor_position",
      "get_all_windows",    "inner_position",     "inner_size",      "internal_toggle_maximize",
      "is_always_on_top",   "is_closable",        "is_decorated",    "is_enabled",
      "is_focused",         "is_fullscreen",      "is_maximizable",  "is_maximized",
      "is_minimizable",     "is_minimized",       "is_resizable",    "is_visible",
      "monitor_from_point", "outer_position",     "outer_size",      "primary_monitor",
      "scale_factor",       "scene_identifier",   "theme",           "title"},
     Audience::both},
    {"window", {"close", "set_focus"}, Audience::both},
    {"window", {"destroy"}, Audience::picker},
    {"window",
     {"center", "hide", "set_position", "set_size", "show", "start_dragging", "start_resize_dragging"},
     Audience::windows},
    {"dialog", {"message", "open", "save"}, Audience::windows},
    {"fs",
     {"exists", "mkdir", "read_dir", "read_file", "read_text_file", "read_text_file_lines",
      "read_text_file_lines_next", "write_text_file"},
     Audience::windows},
    {"global-shortcut", {"is_registered", "register", "unregister"}, Audience::windows},
    {"opener", {"open_url", "reveal_item_in_dir"}, Audience::windows},
    {"process", {"restart"}, Audience::windows},
    {"updater", {"check", "download", "download_and_install", "install"}, Audience::windows},
};

std::string framework_command(std::string_view plugin, std::string_view command) {
  return "plugin:" + std::string(plugin) + "|" + std::string(command);
}

bool reaches(Audience audience, std::string_view label) {
  switch (audience) {
    case Audience::windows:
    case Audience::both:
      // Every window label; the picker holds both capabilities for its own pages.
      return true;
    case Audience::picker:
      return label == kInspectPickerLabel;
  }
  return false;
}

}  // namespace

void grant_framework_commands(CommandAcl& acl) {
  for (std::string_view label : kWindowLabels) {
    for (const FrameworkGrant& grant : kFrameworkGrants) {
      if (!reaches(grant.audience, label)) continue;
      for (std::string_view command : grant.commands)
        acl.grant(label, framework_command(grant.plugin, command));
    }
  }
}

CommandAcl default_command_acl() {
  CommandAcl acl;
  for (const commands::CommandSpec& spec : commands::command_table()) acl.grant(kMainLabel, spec.name);
  for (std::string_view label : kWindowLabels) {
    if (label != kMainLabel && label != kInspectPickerLabel) acl.grant(label, kEveryPageShell);
  }
  for (const PageGrants& page : kMenuPageGrants) acl.grant_all(page.label, page.commands);
  grant_framework_commands(acl);
  return acl;
}

}  // namespace tavrelo::host
