#pragma once

#include <map>

#include "platform/clipboard.h"
#include "platform/x11/x11_clipboard.h"

namespace tavrelo::platform::x11 {

// An open X11Clipboard. Reads go to the current content until the session changes it; the change
// reaches the selection when the session closes.
class X11ClipboardSession final : public ClipboardSession {
 public:
  explicit X11ClipboardSession(X11Clipboard& clipboard) : clipboard_(clipboard) {}
  ~X11ClipboardSession() override { close(); }

  Status empty() override;
  Status set(ClipboardFormat format, std::vector<std::uint8_t> data) override;
  std::optional<std::vector<std::uint8_t>> get(ClipboardFormat format) override;
  std::vector<ClipboardFormat> formats() override;
  void close() override;

 private:
  X11Clipboard& clipboard_;
  bool open_ = true;
  bool changed_ = false;
  std::map<ClipboardFormat, Bytes> content_;
};

}  // namespace tavrelo::platform::x11
