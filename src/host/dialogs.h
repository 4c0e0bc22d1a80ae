#pragma once

#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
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

struct MessageDialogOptions {
  std::string title;
  std::string message;
  MessageKind kind = MessageKind::info;
  MessageButtons buttons = MessageButtons::ok;
};

using DialogRequest = std::variant<OpenDialogOptions, SaveDialogOptions, MessageDialogOptions>;

// Native file and message dialogs, headless: each dialog takes the next answer queued for its
// kind. With none queued the user dismisses it (no path; "ok" for a lone OK button, otherwise
// "cancel" or "no").
class Dialogs {
 public:
  using OpenAnswer = std::optional<std::vector<std::filesystem::path>>;
  using SaveAnswer = std::optional<std::filesystem::path>;

  OpenAnswer open(const OpenDialogOptions& options);
  SaveAnswer save(const SaveDialogOptions& options);
  MessageAnswer message(const MessageDialogOptions& options);

  void queue_open_answer(OpenAnswer answer);
  void queue_save_answer(SaveAnswer answer);
  void queue_message_answer(MessageAnswer answer);

  // Every dialog shown, in order.
  std::vector<DialogRequest> requests() const;
  // Every path the user picked in an open or save dialog; file access may be granted to these.
  std::vector<std::filesystem::path> picked_paths() const;

 private:
  template <typename Answer>
  std::optional<Answer> take(std::deque<Answer>& queue, DialogRequest request);

  mutable std::mutex mutex_;
  std::deque<OpenAnswer> open_answers_;
  std::deque<SaveAnswer> save_answers_;
  std::deque<MessageAnswer> message_answers_;
  std::vector<DialogRequest> requests_;
  std::vector<std::filesystem::path> picked_;
};

}  // namespace tavrelo::host
