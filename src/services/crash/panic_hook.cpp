#include "services/crash/panic_hook.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>

#include "services/crash/crash_log_writer.h"
#include "services/crash/crash_paths.h"
#include "services/crash/fatal.h"
#include "services/crash/fatal_signals.h"
#include "utils/threads/guarded_value.h"
#include "utils/threads/runtime.h"
#include "utils/threads/supervised_thread.h"

namespace tavrelo::crash {

namespace {

GuardedValue<std::filesystem::path>& installed_log_path() {
  static GuardedValue<std::filesystem::path> path;
  return path;
}

void record_installed(const PanicRecord& panic) noexcept {
  try {
    const std::filesystem::path path = installed_log_path().get();
    if (!path.empty()) record_panic(path, panic);
  } catch (...) {
    // The hook never fails.
  }
}

void report_thread_panic(std::string_view /*thread_name*/, std::exception_ptr panic) {
  record_installed(panic_record_of(std::move(panic)));
}

void report_task_failure(std::string_view what) {
  record_installed({std::string(what), std::nullopt, StackCapture::here().render()});
}

// The handler before ours (the library's, which names the exception on standard error).
std::atomic<std::terminate_handler> previous_terminate{nullptr};

[[noreturn]] void on_terminate() noexcept {
  static std::atomic<bool> entered{false};
  if (!entered.exchange(true)) {
    try {
      const std::exception_ptr active = std::current_exception();
      record_installed(active ? panic_record_of(active)
                              : PanicRecord{"terminate called without an active exception", std::nullopt,
                                            StackCapture::here().render()});
    } catch (...) {
      // Nothing more can be recorded.
    }
    skip_next_abort_entry();
  }
  if (const std::terminate_handler previous = previous_terminate.load()) previous();
  std::abort();
}

}  // namespace

PanicRecord panic_record_of(std::exception_ptr panic) {
  try {
    std::rethrow_exception(std::move(panic));
  } catch (const Panic& fatal_check) {
    return {fatal_check.what(), PanicLocation::from(fatal_check.where()), fatal_check.stack().render()};
  } catch (const std::exception& failure) {
    return {failure.what(), std::nullopt, StackCapture::here().render()};
  } catch (...) {
    return {std::string(kUnknownPanic), std::nullopt, StackCapture::here().render()};
  }
}

void record_panic(const std::filesystem::path& log_path, const PanicRecord& panic) noexcept {
  try {
    append_crash_entry(log_path, format_crash_entry(crash_timestamp(process_clock().now()), panic));
  } catch (...) {
    // The hook never fails.
  }
}

void install_crash_panic_hook(const std::filesystem::path& data_folder) {
  const std::filesystem::path log_path = crash_log_path(data_folder);
  installed_log_path().set(log_path);
  install_fatal_signal_handlers(log_path);
  if (const std::terminate_handler replaced = std::set_terminate(on_terminate); replaced != on_terminate)
    previous_terminate = replaced;
  set_thread_panic_reporter(report_thread_panic);
  runtime::set_task_failure_reporter(report_task_failure);
}

}  // namespace tavrelo::crash
