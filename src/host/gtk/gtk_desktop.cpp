#include "host/gtk/gtk_desktop.h"

#include "host/gtk/desktop_presenters.h"
#include "host/gtk/gtk_main_loop.h"
#include "host/gtk/gtk_web_windows.h"

namespace tavrelo::host::gtk {

namespace {

class GtkDesktop final : public RealDesktop {
 public:
  explicit GtkDesktop(bool developer_extras) : developer_extras_(developer_extras) {}

  void attach(const RealDesktopModels& models, const std::string& server_origin) override {
    loop_ = std::make_unique<GtkMainLoop>(models.main_thread);
    windows_ = std::make_unique<GtkWebWindows>(models.windows, models.main_thread, models.opener,
                                               GtkWebWindowsOptions{server_origin, developer_extras_});
    present_on_gtk_desktop(
        {models.tray, models.notifications, models.dialogs, models.shortcuts, models.main_thread});
  }

  void run() override { loop_->run(); }

  std::optional<std::uint64_t> native_handle(std::string_view label) const override {
    return windows_ ? windows_->native_handle(label) : std::nullopt;
  }

 private:
  bool developer_extras_;
  std::unique_ptr<GtkMainLoop> loop_;
  std::unique_ptr<GtkWebWindows> windows_;
};

}  // namespace

RealDesktopFactory gtk_desktop(bool developer_extras) {
  return [developer_extras]() -> Result<std::unique_ptr<RealDesktop>> {
    TAVRELO_TRY(GtkMainLoop::init_toolkit());
    return std::unique_ptr<RealDesktop>(std::make_unique<GtkDesktop>(developer_extras));
  };
}

}  // namespace tavrelo::host::gtk
