#include "host/test_control/test_control_dialogs.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "host/desktop/dialogs.h"

namespace tavrelo::host {

namespace {

namespace fs = std::filesystem;

Result<OpenDialogAnswer> open_answer(const Json& answer) {
  if (answer.is_null()) return OpenDialogAnswer{};
  if (answer.is_string()) return OpenDialogAnswer{{fs::path(answer.get<std::string>())}};
  if (answer.is_array() &&
      std::all_of(answer.begin(), answer.end(), [](const Json& p) { return p.is_string(); })) {
    std::vector<fs::path> paths;
    for (const Json& path : answer) paths.emplace_back(path.get<std::string>());
    return OpenDialogAnswer{std::move(paths)};
  }
  return Error("An open dialog's answer is null, a path or a list of paths");
}

Result<SaveDialogAnswer> save_answer(const Json& answer) {
  if (answer.is_null()) return SaveDialogAnswer{};
  if (answer.is_string()) return SaveDialogAnswer{fs::path(answer.get<std::string>())};
  return Error("A save dialog's answer is null or a path");
}

Result<MessageAnswer> message_answer(const Json& answer) {
  const auto* found = answer.is_string() ? std::find(kMessageAnswerNames.begin(), kMessageAnswerNames.end(),
                                                     answer.get<std::string>())
                                         : kMessageAnswerNames.end();
  if (found == kMessageAnswerNames.end())
    return Error("A message dialog's answer is \"ok\", \"cancel\", \"yes\" or \"no\"");
  return static_cast<MessageAnswer>(found - kMessageAnswerNames.begin());
}

Json filters_json(const std::vector<FileFilter>& filters) {
  Json list = Json::array();
  for (const FileFilter& filter : filters)
    list.push_back(Json{{"name", filter.name}, {"extensions", filter.extensions}});
  return list;
}

Json default_path_json(const std::optional<fs::path>& path) {
  return path ? Json(path->string()) : Json(nullptr);
}

struct RequestJson {
  Json operator()(const OpenDialogOptions& open) const {
    return Json{{"kind", "open"},
                {"title", open.title},
                {"filters", filters_json(open.filters)},
                {"defaultPath", default_path_json(open.default_path)},
                {"multiple", open.multiple},
                {"directory", open.directory}};
  }
  Json operator()(const SaveDialogOptions& save) const {
    return Json{{"kind", "save"},
                {"title", save.title},
                {"filters", filters_json(save.filters)},
                {"defaultPath", default_path_json(save.default_path)}};
  }
  Json operator()(const MessageDialogOptions& message) const {
    Json shown{{"kind", "message"},
               {"title", message.title},
               {"message", message.message},
               {"level", kMessageKindNames[static_cast<std::size_t>(message.kind)]},
               {"buttons", kMessageButtonsNames[static_cast<std::size_t>(message.buttons)]}};
    if (!message.ok_label.empty()) shown["okLabel"] = message.ok_label;
    if (!message.cancel_label.empty()) shown["cancelLabel"] = message.cancel_label;
    return shown;
  }
};

}  // namespace

Status queue_dialog_answer(Dialogs& dialogs, const Json& arguments) {
  auto kind = arguments.find("kind");
  if (kind == arguments.end() || !kind->is_string()) return Error("Missing text argument kind");
  auto found = arguments.find("answer");
  const Json answer = found == arguments.end() ? Json(nullptr) : *found;
  if (*kind == "open") {
    TAVRELO_ASSIGN_OR_RETURN(OpenDialogAnswer open, open_answer(answer));
    dialogs.queue_open_answer(std::move(open));
  } else if (*kind == "save") {
    TAVRELO_ASSIGN_OR_RETURN(SaveDialogAnswer save, save_answer(answer));
    dialogs.queue_save_answer(std::move(save));
  } else if (*kind == "message") {
    TAVRELO_ASSIGN_OR_RETURN(MessageAnswer message, message_answer(answer));
    dialogs.queue_message_answer(message);
  } else {
    return Error("Unknown dialog kind " + kind->get<std::string>());
  }
  return {};
}

Json shown_dialogs(const Dialogs& dialogs) {
  Json list = Json::array();
  for (const DialogRequest& request : dialogs.requests()) list.push_back(std::visit(RequestJson{}, request));
  return list;
}

}  // namespace tavrelo::host
