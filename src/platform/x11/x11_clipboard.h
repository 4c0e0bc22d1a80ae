#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/clipboard.h"
#include "platform/x11/clipboard_targets.h"
#include "platform/x11/content_keeper.h"
#include "platform/x11/selection_reader.h"
#include "platform/x11/selection_server.h"
#include "utils/clock.h"

namespace tavrelo::platform::x11 {

// The CLIPBOARD selection behind the multi-format clipboard. Content we put there is served by
// the clipboard thread until another program takes the selection; content of other programs is
// converted from their targets when read. Every change of the selection's owner, ours included,
// grows the sequence number by one and notifies the listeners once.
//
// A copy outlives the program it was made in, as on desktops whose clipboard keeps it: the text
// and image of another program's copy are read as soon as it is made, and when that program ends
// while still the owner, we own the selection with them. For everyone else nothing has changed:
// the sequence number stays and no listener is told.
class X11Clipboard final : public Clipboard {
 public:
  static Result<std::unique_ptr<X11Clipboard>> open(const std::string& display_name, Messaging& messaging,
                                                    std::shared_ptr<Clock> clock);
  explicit X11Clipboard(Messaging& messaging);
  ~X11Clipboard() override;

  Result<std::unique_ptr<ClipboardSession>> open(WindowHandle owner) override;
  Result<ClipboardFormat> register_format(std::string_view name) override;
  std::optional<std::string> format_name(ClipboardFormat format) override;
  bool is_format_available(ClipboardFormat format) override;
  WindowHandle owner() override;
  std::uint32_t sequence_number() override;
  Status add_format_listener(MessageQueue& queue) override;
  bool remove_format_listener(MessageQueue& queue) override;
  bool wait_until_read(std::uint32_t sequence, std::chrono::milliseconds timeout) override;

  // Whether the current owner's content has been read ahead, so that it would stay if its
  // program ended now.
  bool keeps_current_content();

  // For the open session.
  std::optional<Bytes> current(ClipboardFormat format);
  std::vector<ClipboardFormat> current_formats();
  // The content we hold now, when we own the selection.
  std::optional<std::map<ClipboardFormat, Bytes>> own_content();
  // Puts the session's content on the selection and publishes the change.
  Status publish(std::map<ClipboardFormat, Bytes> content);
  void end_session();

 private:
  Status connect(const std::string& display_name, std::shared_ptr<Clock> clock);
  void on_owner_changed(SelectionServer::OwnerChange change);
  // Owns the selection with what was read of the owner that has gone; false when nothing was.
  bool keep_departed_content();
  ContentKeeper::Content read_foreign_content();
  std::optional<Bytes> import_from(ClipboardFormat format, const std::set<std::string>& offered,
                                   const RegisteredFormats& formats);
  void notify_listeners();
  RegisteredFormats registered();
  bool we_own();

  Messaging& messaging_;
  std::mutex mutex_;
  bool session_open_ = false;
  bool closing_ = false;
  std::uint32_t sequence_ = 1;
  int own_notices_due_ = 0;  // our ownerships whose XFIXES notice is still to come
  std::map<ClipboardFormat, Bytes> content_;
  std::set<ThreadId> listeners_;
  std::map<std::string, ClipboardFormat> registered_;  // by case-folded name
  std::map<ClipboardFormat, std::string> names_;
  ClipboardFormat next_format_ = clipboard_format::kFirstRegistered;

  std::unique_ptr<SelectionReader> reader_;
  std::unique_ptr<ContentKeeper> keeper_;
  // Last: its thread calls back into this object and ends first.
  std::unique_ptr<SelectionServer> server_;
};

}  // namespace tavrelo::platform::x11
