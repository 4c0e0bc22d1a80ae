#include "host/gtk/gtk_desktop.h"

#include <type_traits>

#include "host/gtk/desktop_presenters.h"
#include "host/gtk/gtk_main_loop.h"
#include "host/gtk/gtk_web_windows.h"

namespace tavrelo::host::gtk {

namespace {

class GtkDesktop final : public RealDesktop {
 public:
  explicit GtkDesktop(GtkDesktopOptions options) : options_(options) {}

  void attach(const RealDesktopModels& models, const std::string& server_origin) override {
    loop_ = std::make_unique<GtkMainLoop>(models.main_thread);
    windows_ = std::make_unique<GtkWebWindows>(
        models.windows, models.main_thread, models.events, models.opener,
        GtkWebWindowsOptions{server_origin, options_.developer_extras, options_.gpu_rendering});
    present_on_gtk_desktop(
        {models.tray, models.notifications, models.dialogs, models.shortcuts, models.main_thread});
  }

  void run() override { loop_->run(); }

  std::optional<std::uint64_t> native_handle(std::string_view label) const override {
    return windows_ ? windows_->native_handle(label) : std::nullopt;
  }

  // The web views answer permission requests themselves, without asking (see page_permissions.h).
  bool asks_page_permissions() const override { return false; }

 private:
  GtkDesktopOptions options_;
  std::unique_ptr<GtkMainLoop> loop_;
  std::unique_ptr<GtkWebWindows> windows_;
};

}  // namespace

RealDesktopFactory gtk_desktop(GtkDesktopOptions options) {
  return [options]() -> Result<std::unique_ptr<RealDesktop>> {
    TAVRELO_TRY(GtkMainLoop::init_toolkit());
    return std::unique_ptr<RealDesktop>(std::make_unique<GtkDesktop>(options));
  };
}

}  // namespace tavrelo::host::gtk

extern "C" void tavrelo_gtk_desktop(const tavrelo::host::gtk::GtkDesktopOptions* options,
                                    tavrelo::host::RealDesktopFactory* factory) {
  *factory = tavrelo::host::gtk::gtk_desktop(*options);
}
static_assert(std::is_same_v<decltype(&tavrelo_gtk_desktop), tavrelo::host::gtk::DesktopModuleEntry>);
