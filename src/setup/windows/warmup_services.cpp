#include "setup/windows/warmup_services.h"

#include "database/preference_store.h"
#include "window_model/labels.h"

namespace tavrelo::setup {

namespace {

class HostWarmupServices final : public WarmupServices {
 public:
  HostWarmupServices(host::MainThread& main_thread, host::WindowRegistry& windows, host::EventHub& events,
                     magic_menu::OverlayWindows& overlays)
      : main_thread_(main_thread), windows_(windows), events_(events), overlays_(overlays) {}

  Status run_on_main(std::function<void()> task) override {
    return main_thread_.run_on_main(std::move(task));
  }

  bool show_overlay(magic_menu::PopupWindowKind kind) override {
    Result<magic_menu::ShownOverlay> shown = overlays_.show_overlay_window(kind);
    return shown && shown->visible;
  }

  // The pop-ups' own hide path, so a warmed-up menu is closed for idleness like any other.
  Status hide_window(std::string_view label) override { return overlays_.hide_overlay_window(label); }

  void show_main_window() override {
    if (!windows_.exists(host::kMainLabel)) return;
    (void)windows_.show(host::kMainLabel);
    (void)windows_.set_focus(host::kMainLabel);
  }

  Status emit_to_all(std::string_view name, const Json& payload) override {
    events_.emit_all(name, payload);
    return {};
  }

  Result<std::optional<std::string>> read_preference(std::string_view key) override {
    return database::read_preference(key);
  }

  Status write_preference(std::string_view key, std::string_view value) override {
    return database::write_preference(key, value);
  }

 private:
  host::MainThread& main_thread_;
  host::WindowRegistry& windows_;
  host::EventHub& events_;
  magic_menu::OverlayWindows& overlays_;
};

}  // namespace

std::unique_ptr<WarmupServices> host_warmup_services(host::MainThread& main_thread,
                                                     host::WindowRegistry& windows, host::EventHub& events,
                                                     magic_menu::OverlayWindows& overlays) {
  return std::make_unique<HostWarmupServices>(main_thread, windows, events, overlays);
}

}  // namespace tavrelo::setup
