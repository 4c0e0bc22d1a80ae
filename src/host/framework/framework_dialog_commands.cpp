#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "host/desktop/dialogs.h"
#include "host/framework/framework_commands.h"
#include "host/bridge/path_grants.h"
#include "window_model/window_registry.h"

namespace tavrelo::host {

namespace {

namespace fs = std::filesystem;

Result<std::string> optional_text(const Json& object, std::string_view key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::string();
  if (!it->is_string()) return Error("The dialog's " + std::string(key) + " must be a text");
  return it->get<std::string>();
}

Result<bool> optional_flag(const Json& object, std::string_view key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return false;
  if (!it->is_boolean()) return Error("The dialog's " + std::string(key) + " must be true or false");
  return it->get<bool>();
}

// The text `key` as one of `names` (its index), `fallback` when absent.
template <typename Enum, std::size_t N>
Result<Enum> named(const Json& object, std::string_view key, const std::array<std::string_view, N>& names,
                   Enum fallback) {
  TAVRELO_ASSIGN_OR_RETURN(std::string text, optional_text(object, key));
  if (text.empty()) return fallback;
  const auto* found = std::find(names.begin(), names.end(), text);
  if (found == names.end()) return Error("Unknown dialog " + std::string(key) + " " + text);
  return static_cast<Enum>(found - names.begin());
}

Result<std::vector<FileFilter>> filters_of(const Json& options) {
  auto it = options.find("filters");
  if (it == options.end() || it->is_null()) return std::vector<FileFilter>{};
  if (!it->is_array()) return Error("The dialog's filters must be a list");
  std::vector<FileFilter> filters;
  for (const Json& entry : *it) {
    if (!entry.is_object()) return Error("A dialog filter must be an object");
    FileFilter filter;
    TAVRELO_ASSIGN_OR_RETURN(filter.name, optional_text(entry, "name"));
    auto extensions = entry.find("extensions");
    if (extensions != entry.end() && !extensions->is_null()) {
      if (!extensions->is_array() ||
          !std::all_of(extensions->begin(), extensions->end(), [](const Json& e) { return e.is_string(); }))
        return Error("A dialog filter's extensions must be a list of texts");
      filter.extensions = extensions->get<std::vector<std::string>>();
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

Result<Json> options_of(const Json& arguments) {
  auto it = arguments.find("options");
  if (it == arguments.end() || it->is_null()) return Json::object();
  if (!it->is_object()) return Error("The dialog options must be an object");
  return *it;
}

// The fields the open and save dialogs share.
template <typename Options>
Result<Options> file_dialog_options(const Json& json) {
  Options options;
  TAVRELO_ASSIGN_OR_RETURN(options.title, optional_text(json, "title"));
  TAVRELO_ASSIGN_OR_RETURN(options.filters, filters_of(json));
  TAVRELO_ASSIGN_OR_RETURN(std::string default_path, optional_text(json, "defaultPath"));
  if (!default_path.empty()) options.default_path = fs::path(default_path);
  return options;
}

Result<MessageDialogOptions> message_options(const Json& arguments) {
  MessageDialogOptions options;
  TAVRELO_ASSIGN_OR_RETURN(options.message, optional_text(arguments, "message"));
  TAVRELO_ASSIGN_OR_RETURN(options.title, optional_text(arguments, "title"));
  TAVRELO_ASSIGN_OR_RETURN(options.kind, named(arguments, "kind", kMessageKindNames, MessageKind::info));
  TAVRELO_ASSIGN_OR_RETURN(options.buttons,
                           named(arguments, "buttons", kMessageButtonsNames, MessageButtons::ok));
  return options;
}

// The picked paths become readable by the window that asked.
std::vector<std::string> hand_over(WindowRegistry& windows, std::string_view caller,
                                   const std::vector<fs::path>& picked) {
  std::vector<std::string> paths;
  paths.reserve(picked.size());
  for (const fs::path& path : picked) paths.push_back(path.string());
  (void)windows.hand_over(caller, paths);  // a window closed meanwhile reads nothing
  return paths;
}

}  // namespace

void add_dialog_commands(FrameworkCommands& commands, Dialogs& dialogs, WindowRegistry& windows,
                         std::shared_ptr<PathGrants> save_targets) {
  commands.add("plugin:dialog|message", [&dialogs](std::string_view, const Json& arguments) -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(MessageDialogOptions options, message_options(arguments));
    return Json(std::string(kMessageAnswerNames[static_cast<std::size_t>(dialogs.message(options))]));
  });
  commands.add("plugin:dialog|open",
               [&dialogs, &windows](std::string_view caller, const Json& arguments) -> Result<Json> {
                 TAVRELO_ASSIGN_OR_RETURN(Json json, options_of(arguments));
                 TAVRELO_ASSIGN_OR_RETURN(auto options, file_dialog_options<OpenDialogOptions>(json));
                 TAVRELO_ASSIGN_OR_RETURN(options.multiple, optional_flag(json, "multiple"));
                 TAVRELO_ASSIGN_OR_RETURN(options.directory, optional_flag(json, "directory"));
                 OpenDialogAnswer answer = dialogs.open(options);
                 if (!answer || answer->empty()) return Json(nullptr);
                 if (!options.multiple) answer->resize(1);
                 std::vector<std::string> paths = hand_over(windows, caller, *answer);
                 return options.multiple ? Json(std::move(paths)) : Json(std::move(paths.front()));
               });
  commands.add(
      "plugin:dialog|save",
      [&dialogs, &windows, save_targets](std::string_view caller, const Json& arguments) -> Result<Json> {
        TAVRELO_ASSIGN_OR_RETURN(Json json, options_of(arguments));
        TAVRELO_ASSIGN_OR_RETURN(auto options, file_dialog_options<SaveDialogOptions>(json));
        SaveDialogAnswer answer = dialogs.save(options);
        if (!answer) return Json(nullptr);
        std::string path = std::move(hand_over(windows, caller, {*answer}).front());
        save_targets->grant(caller, path);
        return Json(std::move(path));
      });
}

}  // namespace tavrelo::host
