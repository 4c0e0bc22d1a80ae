#include "platform/sim/model/input_pipeline.h"

#include "platform/sim/model/app_input.h"
#include "platform/sim/model/key_state.h"

namespace tavrelo::platform::sim {

namespace {

KeyEvent key_event_of(const DesktopCore& core, const KeyInput& input) {
  const InputRecord& record = input.record;
  KeyEvent event;
  event.vk = record.unicode() ? vk::kPacket : record.vk;
  event.scan = record.scan;
  const bool alt =
      alt_down(core.keys) || event.vk == vk::kAlt || event.vk == vk::kLeftAlt || event.vk == vk::kRightAlt;
  const bool system_key = alt && !ctrl_down(core.keys);
  if (record.key_up())
    event.message = system_key ? msg::kSysKeyUp : msg::kKeyUp;
  else
    event.message = system_key ? msg::kSysKeyDown : msg::kKeyDown;
  event.flags = (record.extended() ? key_flag::kExtended : 0u) | (input.injected ? key_flag::kInjected : 0u) |
                (record.key_up() ? key_flag::kUp : 0u) | (alt_down(core.keys) ? key_flag::kAltDown : 0u);
  event.time_ms = core.time_ms();
  event.extra_info = record.extra_info;
  return event;
}

template <typename Proc>
std::vector<std::pair<std::shared_ptr<QueueState>, Proc>> hook_chain(const DesktopCore& core, HookKind kind) {
  std::vector<std::pair<std::shared_ptr<QueueState>, Proc>> chain;
  for (auto it = core.hooks.rbegin(); it != core.hooks.rend(); ++it) {
    if (it->kind != kind) continue;
    if constexpr (std::is_same_v<Proc, KeyboardHookProc>)
      chain.emplace_back(it->queue, it->keyboard);
    else
      chain.emplace_back(it->queue, it->mouse);
  }
  return chain;
}

}  // namespace

InputPipeline::InputPipeline(DesktopCore& core) : core_(core), thread_([this] { run(); }) {}

InputPipeline::~InputPipeline() {
  {
    std::lock_guard guard(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  {
    // A hook call still waiting for its thread must end for the join below.
    std::lock_guard guard(core_.mutex);
    for (auto& [thread, queue] : core_.queues) queue->close();
  }
  thread_.join();
}

std::uint64_t InputPipeline::enqueue(std::vector<InputItem> items) {
  std::lock_guard guard(mutex_);
  for (auto& item : items) queue_.push_back(std::move(item));
  enqueued_ += items.size();
  changed_.notify_all();
  return enqueued_;
}

void InputPipeline::wait_processed(std::uint64_t number) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return processed_ >= number || stopping_; });
}

void InputPipeline::wait_idle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return processed_ >= enqueued_ || stopping_; });
}

void InputPipeline::run() {
  for (;;) {
    InputItem item;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      item = std::move(queue_.front());
      queue_.pop_front();
    }
    std::visit([this](const auto& input) { process(input); }, item);
    {
      std::lock_guard guard(mutex_);
      ++processed_;
    }
    changed_.notify_all();
  }
}

template <typename Event, typename Proc>
HookVerdict InputPipeline::run_hooks(const Event& event,
                                     const std::vector<std::pair<std::shared_ptr<QueueState>, Proc>>& chain,
                                     Clock::Duration timeout) {
  for (const auto& [queue, proc] : chain) {
    auto call = std::make_shared<HookCall>(HookCall{event, proc});
    if (queue->call_hook(call, timeout) == HookVerdict::swallow) return HookVerdict::swallow;
  }
  return HookVerdict::pass;
}

void InputPipeline::process(const KeyInput& input) {
  KeyEvent event;
  std::vector<std::pair<std::shared_ptr<QueueState>, KeyboardHookProc>> chain;
  Clock::Duration timeout;
  {
    std::lock_guard guard(core_.mutex);
    event = key_event_of(core_, input);
    chain = hook_chain<KeyboardHookProc>(core_, HookKind::keyboard);
    timeout = core_.hook_timeout;
  }
  if (run_hooks(event, chain, timeout) == HookVerdict::swallow) return;
  std::lock_guard guard(core_.mutex);
  apply_key(core_.keys, event.vk, !event.is_down());
  SimApp* app = core_.foreground_app();
  // A page of the program in front takes the keys itself.
  if (!app || app->setup.program_page) return;
  if (input.injected) app->injections.push(InjectedRecord{input.call, input.record});
  if (event.is_down()) app_key_down(core_, *app, event);
}

void InputPipeline::process(const MouseInput& input) {
  MouseEvent event;
  std::vector<std::pair<std::shared_ptr<QueueState>, MouseHookProc>> chain;
  Clock::Duration timeout;
  {
    std::lock_guard guard(core_.mutex);
    event.message = input.message;
    event.position = core_.cursor;
    event.wheel_delta = input.wheel_delta;
    event.time_ms = core_.time_ms();
    chain = hook_chain<MouseHookProc>(core_, HookKind::mouse);
    timeout = core_.hook_timeout;
  }
  if (run_hooks(event, chain, timeout) == HookVerdict::swallow) return;
  std::lock_guard guard(core_.mutex);
  SimApp* app = core_.foreground_app();
  if (app && !app->setup.program_page &&
      (input.message == msg::kLeftButtonDown || input.message == msg::kRightButtonDown))
    app_click(*app);
}

}  // namespace tavrelo::platform::sim
