#pragma once

#include "utils/json.h"
#include "utils/result.h"

namespace tavrelo::host {

class Dialogs;

// "queue-dialog-answer" {kind: "open"|"save"|"message", answer}: the next dialog of that kind
// takes `answer` (open: null, a path or a list of paths; save: null or a path; message: "ok",
// "cancel", "yes" or "no") instead of asking anyone.
Status queue_dialog_answer(Dialogs& dialogs, const Json& arguments);

// "dialogs": every dialog shown so far, oldest first, as
// {kind: "open", title, filters, defaultPath, multiple, directory} | {kind: "save", title, filters,
// defaultPath} | {kind: "message", title, message, level, buttons}.
Json shown_dialogs(const Dialogs& dialogs);

}  // namespace tavrelo::host
