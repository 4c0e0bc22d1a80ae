#pragma once

#include "platform/clipboard.h"
#include "platform/sim/model/desktop_core.h"

namespace tavrelo::platform::sim {

class SimClipboardSession final : public ClipboardSession {
 public:
  SimClipboardSession(DesktopCore& core, std::uint64_t session) : core_(core), session_(session) {}
  ~SimClipboardSession() override { close(); }

  Status empty() override;
  Status set(ClipboardFormat format, std::vector<std::uint8_t> data) override;
  std::optional<std::vector<std::uint8_t>> get(ClipboardFormat format) override;
  std::vector<ClipboardFormat> formats() override;
  void close() override;

 private:
  DesktopCore& core_;
  std::uint64_t session_;
};

class SimClipboard final : public Clipboard {
 public:
  explicit SimClipboard(DesktopCore& core) : core_(core) {}

  Result<std::unique_ptr<ClipboardSession>> open(WindowHandle owner) override;
  Result<ClipboardFormat> register_format(std::string_view name) override;
  std::optional<std::string> format_name(ClipboardFormat format) override;
  bool is_format_available(ClipboardFormat format) override;
  WindowHandle owner() override;
  std::uint32_t sequence_number() override;
  Status add_format_listener(MessageQueue& queue) override;
  bool remove_format_listener(MessageQueue& queue) override;

 private:
  DesktopCore& core_;
};

}  // namespace tavrelo::platform::sim
