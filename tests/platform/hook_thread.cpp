#include "hook_thread.h"

namespace tavrelo::platform::tests {

HookThread::HookThread(Platform& platform, Hooks hooks) : platform_(platform) {
  thread_ = std::thread([this, hooks = std::move(hooks)]() mutable { run(std::move(hooks)); });
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return started_; });
}

HookThread::~HookThread() {
  platform_.messaging().post_thread_message(thread_id_, Message{msg::kQuit, 0, 0});
  thread_.join();
}

void HookThread::run(Hooks hooks) {
  auto opened = platform_.messaging().open_queue();
  if (!opened.ok()) {
    std::lock_guard guard(mutex_);
    started_ = true;
    changed_.notify_all();
    return;
  }
  auto queue = std::move(opened).value();
  {
    std::lock_guard guard(mutex_);
    thread_id_ = queue->thread_id();
    if (hooks.keyboard)
      keyboard_hook_ = platform_.hooks().install_keyboard_hook(*queue, std::move(hooks.keyboard));
    if (hooks.mouse) mouse_hook_ = platform_.hooks().install_mouse_hook(*queue, std::move(hooks.mouse));
    started_ = true;
  }
  changed_.notify_all();
  for (Message message = queue->get(); message.id != msg::kQuit; message = queue->get()) {
    std::lock_guard guard(mutex_);
    messages_.push_back(message);
    changed_.notify_all();
  }
}

std::vector<Message> HookThread::wait_for_messages(std::size_t count) {
  std::unique_lock lock(mutex_);
  // A bound so that a missing message fails the test instead of hanging it.
  changed_.wait_for(lock, std::chrono::seconds(10), [&] { return messages_.size() >= count; });
  return messages_;
}

}  // namespace tavrelo::platform::tests
