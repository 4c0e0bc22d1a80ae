#include "host/desktop/dialogs.h"

namespace tavrelo::host {

MessageAnswer dismissed_answer(MessageButtons buttons) {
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

template <typename Answer>
std::optional<Answer> Dialogs::take(std::deque<Answer>& queue, DialogRequest request,
                                    std::shared_ptr<DialogChooser>& chooser) {
  std::lock_guard guard(mutex_);
  requests_.push_back(std::move(request));
  if (queue.empty()) {
    chooser = chooser_;
    return std::nullopt;
  }
  Answer answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}

void Dialogs::record_picked(const std::vector<std::filesystem::path>& paths) {
  std::lock_guard guard(mutex_);
  picked_.insert(picked_.end(), paths.begin(), paths.end());
}

Dialogs::OpenAnswer Dialogs::open(const OpenDialogOptions& options) {
  std::shared_ptr<DialogChooser> chooser;
  std::optional<OpenAnswer> queued = take(open_answers_, options, chooser);
  OpenAnswer answer = queued ? std::move(*queued) : chooser ? chooser->open(options) : std::nullopt;
  if (answer) record_picked(*answer);
  return answer;
}

Dialogs::SaveAnswer Dialogs::save(const SaveDialogOptions& options) {
  std::shared_ptr<DialogChooser> chooser;
  std::optional<SaveAnswer> queued = take(save_answers_, options, chooser);
  SaveAnswer answer = queued ? std::move(*queued) : chooser ? chooser->save(options) : std::nullopt;
  if (answer) record_picked({*answer});
  return answer;
}

MessageAnswer Dialogs::message(const MessageDialogOptions& options) {
  std::shared_ptr<DialogChooser> chooser;
  std::optional<MessageAnswer> queued = take(message_answers_, options, chooser);
  if (queued) return *queued;
  return chooser ? chooser->message(options) : dismissed_answer(options.buttons);
}

void Dialogs::set_chooser(std::shared_ptr<DialogChooser> chooser) {
  std::lock_guard guard(mutex_);
  chooser_ = std::move(chooser);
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
