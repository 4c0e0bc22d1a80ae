#include "setup/startup/startup_files.h"

#include <filesystem>

#include "window_model/labels.h"
#include "setup/startup/file_arguments.h"
#include "setup/startup/second_instance.h"
#include "utils/log.h"

namespace tavrelo::setup {

namespace {
constexpr std::string_view kStartupFilesLogTarget = "tavrelo_lib";
}  // namespace

StartupFiles::StartupFiles(host::WindowRegistry& windows, host::EventHub& events,
                           host::MainThread& main_thread, runtime::Runtime& runtime)
    : windows_(windows), events_(events), main_thread_(main_thread), runtime_(runtime) {}

StartupFiles::~StartupFiles() {
  delivery_.abort();
  gate_.close();
}

void StartupFiles::handle(std::span<const std::string> arguments) {
  std::error_code unknown;
  std::vector<std::string> files = file_arguments(arguments, std::filesystem::current_path(unknown));
  if (!files.empty()) {
    log::info(kStartupFilesLogTarget,
              "Cold-start: received " + std::to_string(files.size()) + " file(s) from Open-with");
    // Through the gate twice: once on the runtime, once on the main thread.
    auto hand_to_main_thread = gate_.guard([this, files = std::move(files)] {
      (void)main_thread_.run_on_main(gate_.guard([this, files] { deliver(files); }));
    });
    delivery_ = runtime_.delay(kColdStartDeliveryDelay,
                               [hand_to_main_thread](const runtime::AbortHandle&) { hand_to_main_thread(); });
    return;
  }
  if (started_at_logon(arguments)) return;
  if (windows_.exists(host::kMainLabel)) {
    (void)windows_.show(host::kMainLabel);
    (void)windows_.set_focus(host::kMainLabel);
  }
}

void StartupFiles::deliver(const std::vector<std::string>& files) {
  if (!windows_.exists(host::kMainLabel)) return;
  force_foreground_window(windows_, host::kMainLabel);
  emit_file_open_request(windows_, events_, host::kMainLabel, files);
}

}  // namespace tavrelo::setup
