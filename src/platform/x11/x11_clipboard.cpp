#include "platform/x11/x11_clipboard.h"

#include <algorithm>

#include "platform/x11/x11_clipboard_session.h"

namespace tavrelo::platform::x11 {

namespace {

// A selection owner that has not answered by then is treated as having nothing to give.
constexpr std::chrono::milliseconds kReadTimeout{2000};
// Password managers mark their copies so; such a copy leaves with its program.
constexpr std::string_view kPasswordManagerHint = "x-kde-passwordManagerHint";

std::string folded(std::string_view name) {
  std::string out(name);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return out;
}

}  // namespace

Result<std::unique_ptr<X11Clipboard>> X11Clipboard::open(const std::string& display_name,
                                                         Messaging& messaging, std::shared_ptr<Clock> clock) {
  auto clipboard = std::make_unique<X11Clipboard>(messaging);
  TAVRELO_TRY(clipboard->connect(display_name, std::move(clock)));
  return clipboard;
}

X11Clipboard::X11Clipboard(Messaging& messaging) : messaging_(messaging) {
  (void)register_format(clipboard_format::kHtmlName);
  (void)register_format(clipboard_format::kPngName);
}

X11Clipboard::~X11Clipboard() {
  {
    std::lock_guard guard(mutex_);
    closing_ = true;
  }
  // Both call into the server, which goes first.
  if (keeper_) keeper_->stop();
  server_.reset();
}

Status X11Clipboard::connect(const std::string& display_name, std::shared_ptr<Clock> clock) {
  TAVRELO_ASSIGN_OR_RETURN(reader_, SelectionReader::open(display_name, std::move(clock), kReadTimeout));
  keeper_ = std::make_unique<ContentKeeper>([this] { return read_foreign_content(); },
                                            [this] { return sequence_number(); });
  TAVRELO_ASSIGN_OR_RETURN(
      server_, SelectionServer::start(
                   display_name, [this](SelectionServer::OwnerChange change) { on_owner_changed(change); }));
  // What was copied before we started stays as well.
  keeper_->owner_changed(sequence_number());
  return {};
}

Result<std::unique_ptr<ClipboardSession>> X11Clipboard::open(WindowHandle) {
  std::lock_guard guard(mutex_);
  if (session_open_) return Error("The clipboard is held by another program");
  session_open_ = true;
  return std::unique_ptr<ClipboardSession>(std::make_unique<X11ClipboardSession>(*this));
}

void X11Clipboard::end_session() {
  std::lock_guard guard(mutex_);
  session_open_ = false;
}

Result<ClipboardFormat> X11Clipboard::register_format(std::string_view name) {
  if (name.empty()) return Error("A clipboard format needs a name");
  std::lock_guard guard(mutex_);
  const auto [found, added] = registered_.emplace(folded(name), next_format_);
  if (added) names_.emplace(next_format_++, std::string(name));
  return found->second;
}

std::optional<std::string> X11Clipboard::format_name(ClipboardFormat format) {
  std::lock_guard guard(mutex_);
  const auto found = names_.find(format);
  if (found == names_.end()) return std::nullopt;
  return found->second;
}

RegisteredFormats X11Clipboard::registered() {
  std::lock_guard guard(mutex_);
  return {registered_.at(folded(clipboard_format::kHtmlName)),
          registered_.at(folded(clipboard_format::kPngName)), names_};
}

bool X11Clipboard::we_own() {
  return server_->owns();
}

std::optional<std::map<ClipboardFormat, Bytes>> X11Clipboard::own_content() {
  if (!we_own()) return std::nullopt;
  std::lock_guard guard(mutex_);
  return content_;
}

std::optional<Bytes> X11Clipboard::current(ClipboardFormat format) {
  if (auto own = own_content()) {
    const auto found = own->find(format);
    if (found == own->end()) return std::nullopt;
    return std::move(found->second);
  }
  return import_from(format, reader_->targets(), registered());
}

std::optional<Bytes> X11Clipboard::import_from(ClipboardFormat format, const std::set<std::string>& offered,
                                               const RegisteredFormats& formats) {
  for (const auto& target : import_candidates(format, formats)) {
    if (!offered.contains(target)) continue;
    const auto data = reader_->read(target);
    if (!data) continue;
    if (auto converted = import_target(format, target, *data, formats)) return converted;
  }
  return std::nullopt;
}

ContentKeeper::Content X11Clipboard::read_foreign_content() {
  ContentKeeper::Content content;
  if (we_own()) return content;
  const std::set<std::string> offered = reader_->targets();
  if (offered.contains(std::string(kPasswordManagerHint))) return content;
  const RegisteredFormats formats = registered();
  // What a paste puts back: the text and the image.
  for (const ClipboardFormat format : {clipboard_format::kUnicodeText, formats.png}) {
    if (auto data = import_from(format, offered, formats)) content.emplace(format, std::move(*data));
  }
  return content;
}

std::vector<ClipboardFormat> X11Clipboard::current_formats() {
  if (auto own = own_content()) {
    std::vector<ClipboardFormat> present;
    for (const auto& [format, data] : *own) present.push_back(format);
    return present;
  }
  return importable_formats(reader_->targets(), registered());
}

bool X11Clipboard::is_format_available(ClipboardFormat format) {
  const auto present = current_formats();
  return std::find(present.begin(), present.end(), format) != present.end();
}

WindowHandle X11Clipboard::owner() {
  return reader_->owner();
}

std::uint32_t X11Clipboard::sequence_number() {
  std::lock_guard guard(mutex_);
  return sequence_;
}

Status X11Clipboard::publish(std::map<ClipboardFormat, Bytes> content) {
  auto targets = export_targets(content, registered());
  {
    std::lock_guard guard(mutex_);
    content_ = std::move(content);
    ++own_notices_due_;
  }
  const Status taken = server_->take_ownership(std::move(targets));
  {
    std::lock_guard guard(mutex_);
    if (!taken.ok()) {
      --own_notices_due_;
      return taken;
    }
    // Counted here rather than when XFIXES reports it: the writer knows its number at once.
    ++sequence_;
  }
  notify_listeners();
  return {};
}

bool X11Clipboard::wait_until_read(std::uint32_t sequence, std::chrono::milliseconds timeout) {
  if (sequence_number() != sequence) return false;
  return server_->wait_data_served(timeout);
}

void X11Clipboard::on_owner_changed(SelectionServer::OwnerChange change) {
  using Change = SelectionServer::OwnerChange;
  if (change == Change::gone && keep_departed_content()) return;
  std::uint32_t sequence = 0;
  {
    std::lock_guard guard(mutex_);
    if (change == Change::ours && own_notices_due_ > 0) {
      --own_notices_due_;
      return;
    }
    sequence = ++sequence_;
  }
  if (change == Change::other) {
    keeper_->owner_changed(sequence);
  } else {
    keeper_->forget();
  }
  notify_listeners();
}

bool X11Clipboard::keeps_current_content() {
  const auto kept = keeper_->content_at(sequence_number());
  return kept && !kept->empty();
}

bool X11Clipboard::keep_departed_content() {
  const RegisteredFormats formats = registered();
  std::lock_guard guard(mutex_);
  // A session under way decides the content itself.
  if (closing_ || session_open_) return false;
  auto kept = keeper_->content_at(sequence_);
  if (!kept || kept->empty()) return false;
  // Another program may have taken the selection since its owner went away.
  if (reader_->owner() != None) return false;
  ++own_notices_due_;
  if (!server_->take_ownership(export_targets(*kept, formats)).ok()) {
    --own_notices_due_;
    return false;
  }
  content_ = std::move(*kept);
  return true;
}

void X11Clipboard::notify_listeners() {
  std::set<ThreadId> listeners;
  {
    std::lock_guard guard(mutex_);
    listeners = listeners_;
  }
  for (const ThreadId thread : listeners)
    messaging_.post_thread_message(thread, {msg::kClipboardUpdate, 0, 0});
}

Status X11Clipboard::add_format_listener(MessageQueue& queue) {
  std::lock_guard guard(mutex_);
  listeners_.insert(queue.thread_id());
  return {};
}

bool X11Clipboard::remove_format_listener(MessageQueue& queue) {
  std::lock_guard guard(mutex_);
  return listeners_.erase(queue.thread_id()) > 0;
}

}  // namespace tavrelo::platform::x11
