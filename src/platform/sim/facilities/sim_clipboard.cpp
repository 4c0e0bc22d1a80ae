#include "platform/sim/facilities/sim_clipboard.h"

namespace tavrelo::platform::sim {

Status SimClipboardSession::empty() {
  std::lock_guard guard(core_.mutex);
  return empty_clipboard(core_, session_);
}

Status SimClipboardSession::set(ClipboardFormat format, std::vector<std::uint8_t> data) {
  std::lock_guard guard(core_.mutex);
  return set_clipboard_data(core_, session_, format, std::move(data));
}

std::optional<std::vector<std::uint8_t>> SimClipboardSession::get(ClipboardFormat format) {
  std::lock_guard guard(core_.mutex);
  return get_clipboard_data(core_, session_, format);
}

std::vector<ClipboardFormat> SimClipboardSession::formats() {
  std::lock_guard guard(core_.mutex);
  std::vector<ClipboardFormat> present;
  if (core_.clipboard.holder != session_) return present;
  for (const auto& [format, data] : core_.clipboard.formats) present.push_back(format);
  return present;
}

void SimClipboardSession::close() {
  std::function<void()> after_write;
  {
    std::lock_guard guard(core_.mutex);
    const std::uint32_t before = core_.clipboard.sequence;
    close_clipboard(core_, session_);
    if (core_.clipboard.sequence != before) after_write = core_.clipboard.after_program_write;
  }
  if (after_write) after_write();
}

Result<std::unique_ptr<ClipboardSession>> SimClipboard::open(WindowHandle owner) {
  std::lock_guard guard(core_.mutex);
  TAVRELO_ASSIGN_OR_RETURN(const std::uint64_t session, open_clipboard(core_, owner));
  return std::unique_ptr<ClipboardSession>(std::make_unique<SimClipboardSession>(core_, session));
}

Result<ClipboardFormat> SimClipboard::register_format(std::string_view name) {
  if (name.empty()) return Error("A clipboard format needs a name");
  std::lock_guard guard(core_.mutex);
  return register_clipboard_format(core_.clipboard, name);
}

std::optional<std::string> SimClipboard::format_name(ClipboardFormat format) {
  std::lock_guard guard(core_.mutex);
  const auto found = core_.clipboard.names.find(format);
  if (found == core_.clipboard.names.end()) return std::nullopt;
  return found->second;
}

bool SimClipboard::is_format_available(ClipboardFormat format) {
  std::lock_guard guard(core_.mutex);
  return core_.clipboard.formats.contains(format);
}

WindowHandle SimClipboard::owner() {
  std::lock_guard guard(core_.mutex);
  return core_.clipboard.owner;
}

std::uint32_t SimClipboard::sequence_number() {
  std::lock_guard guard(core_.mutex);
  return core_.clipboard.sequence;
}

Status SimClipboard::add_format_listener(MessageQueue& queue) {
  std::lock_guard guard(core_.mutex);
  if (core_.clipboard.listener_failures > 0) {
    --core_.clipboard.listener_failures;
    return Error("Access is denied. (os error 5)");
  }
  if (!core_.queues.contains(queue.thread_id()))
    return Error("The thread has no message queue. (os error 1444)");
  core_.clipboard.listeners.insert(queue.thread_id());
  return {};
}

bool SimClipboard::remove_format_listener(MessageQueue& queue) {
  std::lock_guard guard(core_.mutex);
  return core_.clipboard.listeners.erase(queue.thread_id()) > 0;
}

}  // namespace tavrelo::platform::sim
