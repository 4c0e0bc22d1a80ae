#pragma once

#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>

#include "utils/result.h"
#include "utils/threads/runtime.h"

namespace tavrelo::runtime {

// Runs `work` on the runtime's blocking pool and waits for its value. A task that fails (throws,
// or is dropped unrun because the runtime is stopping) answers `failure_prefix` followed by the
// failure's text.
template <typename T>
Result<T> run_blocking(Runtime& runtime, std::function<Result<T>()> work, std::string_view failure_prefix) {
  auto outcome = std::make_shared<std::promise<Result<T>>>();
  auto answer = outcome->get_future();
  runtime.spawn_blocking([outcome, work = std::move(work)](const AbortHandle&) {
    try {
      outcome->set_value(work());
    } catch (...) {
      outcome->set_exception(std::current_exception());
    }
  });
  try {
    return answer.get();
  } catch (const std::exception& failure) {
    return Error(std::string(failure_prefix) + failure.what());
  } catch (...) {
    return Error(std::string(failure_prefix) + "unknown failure");
  }
}

}  // namespace tavrelo::runtime
