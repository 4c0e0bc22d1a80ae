#include "platform/x11/x11_clipboard_session.h"

namespace tavrelo::platform::x11 {

namespace {
constexpr const char* kNotOpen = "The clipboard is not open";
}  // namespace

Status X11ClipboardSession::empty() {
  if (!open_) return Error(kNotOpen);
  content_.clear();
  changed_ = true;
  return {};
}

Status X11ClipboardSession::set(ClipboardFormat format, std::vector<std::uint8_t> data) {
  if (!open_) return Error(kNotOpen);
  if (format == 0) return Error("Invalid clipboard format");
  // Adding without emptying keeps what we already serve; another program's content cannot be
  // kept beside ours, since only one client owns the selection.
  if (!changed_) content_ = clipboard_.own_content().value_or(std::map<ClipboardFormat, Bytes>{});
  content_[format] = std::move(data);
  changed_ = true;
  return {};
}

std::optional<std::vector<std::uint8_t>> X11ClipboardSession::get(ClipboardFormat format) {
  if (!open_) return std::nullopt;
  if (!changed_) return clipboard_.current(format);
  const auto found = content_.find(format);
  if (found == content_.end()) return std::nullopt;
  return found->second;
}

std::vector<ClipboardFormat> X11ClipboardSession::formats() {
  if (!open_) return {};
  if (!changed_) return clipboard_.current_formats();
  std::vector<ClipboardFormat> present;
  for (const auto& [format, data] : content_) present.push_back(format);
  return present;
}

void X11ClipboardSession::close() {
  if (!open_) return;
  open_ = false;
  if (changed_) (void)clipboard_.publish(std::move(content_));
  clipboard_.end_session();
}

}  // namespace tavrelo::platform::x11
