#include "commands/system/memory_commands.h"

#include <string>

#include "desktop/memory/ram_status.h"
#include "desktop/memory/speech_ram_threshold.h"
#include "desktop/memory/webview_trim.h"
#include "utils/log.h"
#include "utils/threads/guarded_value.h"

namespace tavrelo::commands {

namespace {

constexpr std::string_view kTaskManagerFailure = "Failed to launch Windows Task Manager: ";

GuardedValue<MemoryDesktop>& memory_desktop_slot() {
  static GuardedValue<MemoryDesktop> slot;
  return slot;
}

memory::SystemRamStatus current_ram_status(const MemoryDesktop& desktop) {
  const float threshold = memory::speech_ram_threshold();
  if (!desktop.system) return memory::ram_status_of({}, threshold);
  return memory::read_system_ram_status(*desktop.system, threshold);
}

Result<Json> speech_get_system_ram_status(const CommandCall&) {
  return memory::to_json(current_ram_status(memory_desktop_slot().get()));
}

void trim_webview_working_sets_of(const MemoryDesktop& desktop) {
  if (desktop.system) memory::trim_webview_working_sets(*desktop.system, desktop.own_pid);
}

Result<Json> trim_system_memory(const CommandCall&) {
  const MemoryDesktop desktop = memory_desktop_slot().get();
  trim_webview_working_sets_of(desktop);
  return memory::to_json(current_ram_status(desktop));
}

// Only the platform's own viewer is ever started, without arguments.
Result<Json> open_task_manager(const CommandCall&) {
  const std::shared_ptr<platform::Processes> processes = memory_desktop_slot().get().processes;
  if (!processes) return Error(std::string(kTaskManagerFailure) + "no desktop to start it on");
  const auto program = processes->find_program(processes->task_manager_program());
  if (!program) return Error(std::string(kTaskManagerFailure) + "program not found");
  if (auto started = processes->start_detached(*program, {}); !started.ok())
    return Error(std::string(kTaskManagerFailure) + started.error_text());
  log::info(kTaskManagerLogTarget, "[SYSTEM] Windows Task Manager launched successfully.");
  return Json(nullptr);
}

}  // namespace

void set_memory_desktop(MemoryDesktop desktop) {
  memory_desktop_slot().set(std::move(desktop));
}

void trim_connected_webview_working_sets() {
  trim_webview_working_sets_of(memory_desktop_slot().get());
}

void register_memory_commands(CommandRegistry& registry) {
  registry.add("speech_get_system_ram_status", speech_get_system_ram_status);
  registry.add("trim_system_memory", trim_system_memory);
  registry.add("open_task_manager", open_task_manager);
}

}  // namespace tavrelo::commands
