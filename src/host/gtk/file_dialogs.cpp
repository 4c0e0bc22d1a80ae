#include "host/gtk/file_dialogs.h"

#include <gtk/gtk.h>

#include "host/gtk/gobject_ptr.h"
#include "utils/log.h"

namespace tavrelo::host::gtk {

namespace {

constexpr std::string_view kDialogTarget = "tavrelo_lib::dialogs";

template <typename Answer>
Answer answered_or(Result<Answer> answer, Answer dismissed) {
  if (answer) return std::move(*answer);
  log::warn(kDialogTarget, "[DIALOG] Dismissed: " + answer.error_text());
  return dismissed;
}

using NativeChooser = GObjectPtr<GtkFileChooserNative>;

NativeChooser new_chooser(const std::string& title, GtkFileChooserAction action, const char* accept) {
  return NativeChooser(gtk_file_chooser_native_new(title.c_str(), nullptr, action, accept, "_Cancel"));
}

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const FileFilter& filter : filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();  // the chooser takes it over
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const std::string& pattern : filter_patterns(filter))
      gtk_file_filter_add_pattern(gtk_filter, pattern.c_str());
    gtk_file_chooser_add_filter(chooser, gtk_filter);
  }
}

// A folder opens the chooser there; a file is preselected (open) or named (save).
void apply_default_path(GtkFileChooser* chooser, const std::optional<std::filesystem::path>& path,
                        bool naming) {
  if (!path || path->empty()) return;
  std::error_code ignored;
  if (std::filesystem::is_directory(*path, ignored)) {
    gtk_file_chooser_set_current_folder(chooser, path->c_str());
  } else if (naming) {
    if (path->has_parent_path()) gtk_file_chooser_set_current_folder(chooser, path->parent_path().c_str());
    gtk_file_chooser_set_current_name(chooser, path->filename().c_str());
  } else {
    gtk_file_chooser_set_filename(chooser, path->c_str());
  }
}

std::vector<std::filesystem::path> chosen_files(GtkFileChooser* chooser) {
  std::vector<std::filesystem::path> paths;
  GSList* names = gtk_file_chooser_get_filenames(chooser);
  for (GSList* node = names; node != nullptr; node = node->next)
    paths.emplace_back(static_cast<const char*>(node->data));
  g_slist_free_full(names, g_free);
  return paths;
}

GtkMessageType message_type(MessageKind kind) {
  switch (kind) {
    case MessageKind::info:
      return GTK_MESSAGE_INFO;
    case MessageKind::warning:
      return GTK_MESSAGE_WARNING;
    case MessageKind::error:
      return GTK_MESSAGE_ERROR;
  }
  return GTK_MESSAGE_INFO;
}

GtkButtonsType buttons_type(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::ok:
      return GTK_BUTTONS_OK;
    case MessageButtons::ok_cancel:
      return GTK_BUTTONS_OK_CANCEL;
    case MessageButtons::yes_no:
      return GTK_BUTTONS_YES_NO;
  }
  return GTK_BUTTONS_OK;
}

}  // namespace

MainThreadDialogs::MainThreadDialogs(MainThread& main_thread, std::shared_ptr<DialogChooser> inner)
    : main_thread_(main_thread), inner_(std::move(inner)) {}

OpenDialogAnswer MainThreadDialogs::open(const OpenDialogOptions& options) {
  return answered_or<OpenDialogAnswer>(
      main_thread_.run_on_main_and_wait([&] { return inner_->open(options); }), std::nullopt);
}

SaveDialogAnswer MainThreadDialogs::save(const SaveDialogOptions& options) {
  return answered_or<SaveDialogAnswer>(
      main_thread_.run_on_main_and_wait([&] { return inner_->save(options); }), std::nullopt);
}

MessageAnswer MainThreadDialogs::message(const MessageDialogOptions& options) {
  return answered_or(main_thread_.run_on_main_and_wait([&] { return inner_->message(options); }),
                     dismissed_answer(options.buttons));
}

OpenDialogAnswer GtkDialogs::open(const OpenDialogOptions& options) {
  const GtkFileChooserAction action =
      options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  NativeChooser native = new_chooser(options.title, action, "_Open");
  auto* chooser = GTK_FILE_CHOOSER(native.get());
  gtk_file_chooser_set_select_multiple(chooser, options.multiple);
  add_filters(chooser, options.filters);
  apply_default_path(chooser, options.default_path, false);
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(native.get())) != GTK_RESPONSE_ACCEPT) return std::nullopt;
  std::vector<std::filesystem::path> paths = chosen_files(chooser);
  if (paths.empty()) return std::nullopt;
  return paths;
}

SaveDialogAnswer GtkDialogs::save(const SaveDialogOptions& options) {
  NativeChooser native = new_chooser(options.title, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save");
  auto* chooser = GTK_FILE_CHOOSER(native.get());
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  add_filters(chooser, options.filters);
  apply_default_path(chooser, options.default_path, true);
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(native.get())) != GTK_RESPONSE_ACCEPT) return std::nullopt;
  std::vector<std::filesystem::path> paths = chosen_files(chooser);
  if (paths.empty()) return std::nullopt;
  return paths.front();
}

MessageAnswer GtkDialogs::message(const MessageDialogOptions& options) {
  const bool own_labels = options.buttons == MessageButtons::ok_cancel && !options.ok_label.empty() &&
                          !options.cancel_label.empty();
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, message_type(options.kind),
                                             own_labels ? GTK_BUTTONS_NONE : buttons_type(options.buttons),
                                             "%s", options.message.c_str());
  if (own_labels)
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), options.cancel_label.c_str(), GTK_RESPONSE_CANCEL,
                           options.ok_label.c_str(), GTK_RESPONSE_OK, nullptr);
  gtk_window_set_title(GTK_WINDOW(dialog), options.title.c_str());
  const int response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  return message_answer(response, options.buttons);
}

std::shared_ptr<DialogChooser> make_gtk_dialogs(MainThread& main_thread) {
  return std::make_shared<MainThreadDialogs>(main_thread, std::make_shared<GtkDialogs>());
}

MessageAnswer message_answer(int gtk_response, MessageButtons buttons) {
  switch (gtk_response) {
    case GTK_RESPONSE_OK:
      return MessageAnswer::ok;
    case GTK_RESPONSE_CANCEL:
      return MessageAnswer::cancel;
    case GTK_RESPONSE_YES:
      return MessageAnswer::yes;
    case GTK_RESPONSE_NO:
      return MessageAnswer::no;
    default:
      return dismissed_answer(buttons);
  }
}

std::vector<std::string> filter_patterns(const FileFilter& filter) {
  std::vector<std::string> patterns;
  for (std::string_view extension : filter.extensions) {
    if (extension.starts_with('.')) extension.remove_prefix(1);
    if (extension.empty()) continue;
    patterns.push_back(extension == "*" ? std::string(extension) : "*." + std::string(extension));
  }
  return patterns;
}

}  // namespace tavrelo::host::gtk
