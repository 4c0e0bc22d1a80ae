#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

#include "platform/sim/model/desktop_core.h"

namespace tavrelo::platform::sim {

struct KeyInput {
  InputRecord record;
  bool injected = false;
  std::uint64_t call = 0;  // the injection call, 0 for the user's keys
};

struct MouseInput {
  std::uint32_t message = msg::kLeftButtonDown;
  std::int32_t wheel_delta = 0;
};

using InputItem = std::variant<KeyInput, MouseInput>;

// The desktop's input thread: takes the user's and the injected input in one order, passes
// each event through the hook chain (each procedure on its own queue's thread), then applies
// it to the key state and the foreground application.
class InputPipeline {
 public:
  explicit InputPipeline(DesktopCore& core);
  ~InputPipeline();  // drops what is still queued, closes every queue, joins the thread
  InputPipeline(const InputPipeline&) = delete;
  InputPipeline& operator=(const InputPipeline&) = delete;

  // Queues the items together; returns the number of the last one.
  std::uint64_t enqueue(std::vector<InputItem> items);
  // Blocks until item `number` has been processed (or the pipeline stopped).
  void wait_processed(std::uint64_t number);
  void wait_idle();

 private:
  void run();
  void process(const KeyInput& input);
  void process(const MouseInput& input);
  template <typename Event, typename Proc>
  HookVerdict run_hooks(const Event& event,
                        const std::vector<std::pair<std::shared_ptr<QueueState>, Proc>>& chain,
                        Clock::Duration timeout);

  DesktopCore& core_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<InputItem> queue_;
  std::uint64_t enqueued_ = 0;
  std::uint64_t processed_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tavrelo::platform::sim
