#include "setup/windows/native_confirm.h"

namespace tavrelo::setup {

magic_menu::Confirm native_confirm(host::Dialogs* dialogs) {
  if (dialogs == nullptr) return {};
  return [dialogs](const magic_menu::Confirmation& question) {
    host::MessageDialogOptions dialog;
    dialog.title = question.title;
    dialog.message = question.message;
    dialog.buttons = host::MessageButtons::ok_cancel;
    dialog.ok_label = question.ok_label;
    dialog.cancel_label = question.cancel_label;
    return dialogs->message(dialog) == host::MessageAnswer::ok;
  };
}

}  // namespace tavrelo::setup
