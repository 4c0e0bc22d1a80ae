#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/desktop/dialogs.h"
#include "window_model/main_thread.h"

namespace tavrelo::host::gtk {

// Asks `inner` on the main thread and waits for the answer: dialogs are asked for by command
// workers, while windows belong to the main thread. On the main thread itself it asks at once.
// A main thread that has stopped dismisses the dialog.
class MainThreadDialogs final : public DialogChooser {
 public:
  MainThreadDialogs(MainThread& main_thread, std::shared_ptr<DialogChooser> inner);

  OpenDialogAnswer open(const OpenDialogOptions& options) override;
  SaveDialogAnswer save(const SaveDialogOptions& options) override;
  MessageAnswer message(const MessageDialogOptions& options) override;

 private:
  MainThread& main_thread_;
  const std::shared_ptr<DialogChooser> inner_;
};

// Modal GTK file choosers and message boxes. Main thread only.
class GtkDialogs final : public DialogChooser {
 public:
  OpenDialogAnswer open(const OpenDialogOptions& options) override;
  SaveDialogAnswer save(const SaveDialogOptions& options) override;
  MessageAnswer message(const MessageDialogOptions& options) override;
};

// The GTK dialogs behind the main-thread hand-over, ready for Dialogs::set_chooser.
std::shared_ptr<DialogChooser> make_gtk_dialogs(MainThread& main_thread);

// The answer a message box's GTK response stands for; closing the box dismisses it.
MessageAnswer message_answer(int gtk_response, MessageButtons buttons);

// The GTK file patterns of a filter: "*.png" for "png" or ".png", "*" for "*".
std::vector<std::string> filter_patterns(const FileFilter& filter);

}  // namespace tavrelo::host::gtk
