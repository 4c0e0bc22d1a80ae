#pragma once

#include <array>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tavrelo::host {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;
};

struct OpenDialogOptions {
  std::string title;
  std::vector<FileFilter> filters;
  std::optional<std::filesystem::path> default_path;
  bool multiple = false;
  bool directory = false;
};

struct SaveDialogOptions {
  std::string title;
  std::vector<FileFilter> filters;
  std::optional<std::filesystem::path> default_path;
};

enum class MessageKind { info, warning, error };
enum class MessageButtons { ok, ok_cancel, yes_no };
enum class MessageAnswer { ok, cancel, yes, no };

// The names pages and test scripts use for the values above, in their order.
inline constexpr std::array<std::string_view, 3> kMessageKindNames = {"info", "warning", "error"};
inline constexpr std::array<std::string_view, 3> kMessageButtonsNames = {"ok", "ok_cancel", "yes_no"};
inline constexpr std::array<std::string_view, 4> kMessageAnswerNames = {"ok", "cancel", "yes", "no"};

struct MessageDialogOptions {
  std::string title;
  std::string message;
  MessageKind kind = MessageKind::info;
  MessageButtons buttons = MessageButtons::ok;
  // Own texts of the confirming and the refusing button of `ok_cancel`; empty: the platform's.
  std::string ok_label;
  std::string cancel_label;
};

using DialogRequest = std::variant<OpenDialogOptions, SaveDialogOptions, MessageDialogOptions>;

using OpenDialogAnswer = std::optional<std::vector<std::filesystem::path>>;
using SaveDialogAnswer = std::optional<std::filesystem::path>;

// Asks the user on a real desktop; each call blocks until the dialog is answered or dismissed.
class DialogChooser {
 public:
  virtual ~DialogChooser() = default;
  virtual OpenDialogAnswer open(const OpenDialogOptions& options) = 0;
  virtual SaveDialogAnswer save(const SaveDialogOptions& options) = 0;
  virtual MessageAnswer message(const MessageDialogOptions& options) = 0;
};

// The answer of a dismissed message dialog: "ok" for a lone OK button, otherwise "cancel" or "no".
MessageAnswer dismissed_answer(MessageButtons buttons);

// Native file and message dialogs. Each dialog takes the next answer queued for its kind; with
// none queued the chooser asks the user when one is set, otherwise the user dismisses it (no
// path; see dismissed_answer).
class Dialogs {
 public:
  using OpenAnswer = OpenDialogAnswer;
  using SaveAnswer = SaveDialogAnswer;

  OpenAnswer open(const OpenDialogOptions& options);
  SaveAnswer save(const SaveDialogOptions& options);
  MessageAnswer message(const MessageDialogOptions& options);

  void queue_open_answer(OpenAnswer answer);
  void queue_save_answer(SaveAnswer answer);
  void queue_message_answer(MessageAnswer answer);

  // A real desktop's dialogs; null leaves them headless. The lock is not held while the user
  // answers, so other dialogs and queued answers are not held up.
  void set_chooser(std::shared_ptr<DialogChooser> chooser);

  // Every dialog shown, in order.
  std::vector<DialogRequest> requests() const;
  // Every path the user picked in an open or save dialog; file access may be granted to these.
  std::vector<std::filesystem::path> picked_paths() const;

 private:
  // Records the request and takes the next queued answer; without one, the chooser if any.
  template <typename Answer>
  std::optional<Answer> take(std::deque<Answer>& queue, DialogRequest request,
                             std::shared_ptr<DialogChooser>& chooser);
  void record_picked(const std::vector<std::filesystem::path>& paths);

  mutable std::mutex mutex_;
  std::shared_ptr<DialogChooser> chooser_;
  std::deque<OpenAnswer> open_answers_;
  std::deque<SaveAnswer> save_answers_;
  std::deque<MessageAnswer> message_answers_;
  std::vector<DialogRequest> requests_;
  std::vector<std::filesystem::path> picked_;
};

}  // namespace tavrelo::host
