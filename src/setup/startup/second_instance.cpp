#include "setup/startup/second_instance.h"

#include <filesystem>
#include <span>

#include "window_model/labels.h"
#include "setup/startup/file_arguments.h"
#include "utils/log.h"

namespace tavrelo::setup {

namespace {
constexpr std::string_view kSecondInstanceLogTarget = "tavrelo_lib";
}  // namespace

void force_foreground_window(host::WindowRegistry& windows, std::string_view label) {
  (void)windows.unminimize(label);
  (void)windows.show(label);
  (void)windows.set_focus(label);
}

void emit_file_open_request(host::WindowRegistry& windows, host::EventHub& events, std::string_view label,
                            const std::vector<std::string>& paths) {
  if (!windows.hand_over(label, paths)) return;  // the window is gone: no page hears of the files
  events.emit_to(label, kFileOpenRequestEvent, Json(paths));
}

void handle_second_instance(const SecondInstanceTargets& targets, const host::InstanceLaunch& launch) {
  targets.cancel_idle_eviction(host::kMainLabel);
  if (Result<bool> main = targets.recreate_main_window(); !main) {
    log::error(kSecondInstanceLogTarget,
               "[SINGLE-INSTANCE] Failed to resolve/create main window: " + main.error_text());
    return;
  }
  force_foreground_window(targets.windows, host::kMainLabel);

  std::span<const std::string> arguments(launch.argv);
  if (!arguments.empty()) arguments = arguments.subspan(1);  // the program path
  std::error_code unknown;
  const std::vector<std::string> files = file_arguments(arguments, std::filesystem::current_path(unknown));
  if (files.empty()) return;
  log::info(kSecondInstanceLogTarget,
            "Single-instance: forwarding " + std::to_string(files.size()) + " file(s) from Open-with");
  emit_file_open_request(targets.windows, targets.events, host::kMainLabel, files);
}

host::PrimaryInstance::Handler LaunchInbox::handler() {
  return [this](host::InstanceLaunch launch) { receive(std::move(launch)); };
}

void LaunchInbox::receive(host::InstanceLaunch launch) {
  const std::lock_guard lock(mutex_);
  if (receiver_)
    receiver_(std::move(launch));
  else
    waiting_.push_back(std::move(launch));
}

void LaunchInbox::connect(Receiver receiver) {
  const std::lock_guard lock(mutex_);
  receiver_ = std::move(receiver);
  for (host::InstanceLaunch& launch : waiting_) receiver_(std::move(launch));
  waiting_.clear();
}

void LaunchInbox::disconnect() {
  const std::lock_guard lock(mutex_);
  receiver_ = nullptr;
}

}  // namespace tavrelo::setup
