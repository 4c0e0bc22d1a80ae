#include "host/dialogs.h"

namespace tavrelo::host {

namespace {

MessageAnswer dismissal(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::ok:
      return MessageAnswer::ok;
    case MessageButtons::ok_cancel:
      return MessageAnswer::cancel;
    case MessageButtons::yes_no:
      return MessageAnswer::no;
  }
  return MessageAnswer::cancel;
}

}  // namespace

template <typename Answer>
std::optional<Answer> Dialogs::take(std::deque<Answer>& queue, DialogRequest request) {
  requests_.push_back(std::move(request));
  if (queue.empty()) return std::nullopt;
  Answer answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}

Dialogs::OpenAnswer Dialogs::open(const OpenDialogOptions& options) {
  std::lock_guard guard(mutex_);
  OpenAnswer answer = take(open_answers_, options).value_or(std::nullopt);
  if (answer) picked_.insert(picked_.end(), answer->begin(), answer->end());
  return answer;
}

Dialogs::SaveAnswer Dialogs::save(const SaveDialogOptions& options) {
  std::lock_guard guard(mutex_);
  SaveAnswer answer = take(save_answers_, options).value_or(std::nullopt);
  if (answer) picked_.push_back(*answer);
  return answer;
}

MessageAnswer Dialogs::message(const MessageDialogOptions& options) {
  std::lock_guard guard(mutex_);
  return take(message_answers_, options).value_or(dismissal(options.buttons));
}

void Dialogs::queue_open_answer(OpenAnswer answer) {
  std::lock_guard guard(mutex_);
  open_answers_.push_back(std::move(answer));
}

void Dialogs::queue_save_answer(SaveAnswer answer) {
  std::lock_guard guard(mutex_);
  save_answers_.push_back(std::move(answer));
}

void Dialogs::queue_message_answer(MessageAnswer answer) {
  std::lock_guard guard(mutex_);
  message_answers_.push_back(answer);
}

std::vector<DialogRequest> Dialogs::requests() const {
  std::lock_guard guard(mutex_);
  return requests_;
}

std::vector<std::filesystem::path> Dialogs::picked_paths() const {
  std::lock_guard guard(mutex_);
  return picked_;
}

}  // namespace tavrelo::host
