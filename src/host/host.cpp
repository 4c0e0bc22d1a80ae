#include "host/host.h"

#include <algorithm>
#include <span>

#include "commands/router/router.h"
#include "commands/system/inspect_test_hosts.h"
#include "host/bridge/default_acl.h"
#include "host/bridge/window_page_events.h"
#include "host/inspect/inspect_desktop.h"
#include "host/media/media_route.h"
#include "host/server/page_server.h"
#include "host/test_control/desktop_stand_ins.h"
#include "host/test_control/test_control.h"
#include "platform/local/private_file.h"
#include "platform/platform.h"
#include "utils/log.h"
#include "window_model/labels.h"

namespace tavrelo::host {

namespace {

constexpr std::string_view kHostLogTarget = "tavrelo::host";
// The music player's sandboxed frame has an opaque origin ("null"); this script is all it loads
// from us. The command route still turns it away.
constexpr std::string_view kYouTubeHostScriptPath = "/youtube-host.js";

std::vector<Monitor> monitors_of(platform::Platform& platform) {
  std::vector<Monitor> monitors;
  for (const platform::Monitor& screen : platform.screens().monitors()) {
    auto rect = [](const platform::Rect& r) {
      return PhysicalRect{{r.left, r.top},
                          {static_cast<std::uint32_t>(std::max(0, r.width())),
                           static_cast<std::uint32_t>(std::max(0, r.height()))}};
    };
    Monitor monitor{screen.name, rect(screen.bounds), rect(screen.work_area), screen.scale_factor};
    // The primary monitor comes first.
    if (screen.primary) {
      monitors.insert(monitors.begin(), std::move(monitor));
    } else {
      monitors.push_back(std::move(monitor));
    }
  }
  return monitors;
}

Status save_private_text(const std::filesystem::path& path, std::string_view text) {
  return platform::local::write_private_file(
      path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace

Host::Host(HostOptions options, commands::Router& router, platform::Platform* platform)
    : options_(std::move(options)),
      router_(router),
      platform_(platform),
      notifications_(options_.clock),
      opener_(platform ? &platform->opener() : nullptr),
      picker_endpoint_(windows_),
      inspect_desktop_(std::make_shared<HostInspectDesktop>(
          windows_, events_, picker_endpoint_, [this] { return server_ ? server_->origin() : std::string(); },
          platform)) {
  picker_endpoint_.set_actions({
      .submit =
          [desktop = inspect_desktop_.get()](const inspect::PickerSelection& selection) {
            return commands::emit_picker_selection(*desktop, selection);
          },
      .close = [desktop = inspect_desktop_.get()] { (void)desktop->destroy_window(kInspectPickerLabel); },
  });
  if (platform_) {
    std::vector<Monitor> monitors = monitors_of(*platform_);
    if (!monitors.empty()) windows_.set_monitors(std::move(monitors));
    if (platform::sim::SimDesktop* desktop = platform_->sim())
      stand_ins_ = std::make_unique<DesktopStandIns>(windows_, *desktop);
  }
  forward_window_events();
}

Host::~Host() {
  stop();
  windows_.remove_event_handler(window_events_);
}

Status Host::start() {
  if (server_) return Error("The host is started already");
  if (options_.real_desktop) {
    TAVRELO_ASSIGN_OR_RETURN(real_desktop_, options_.real_desktop());
  }
  if (!options_.data_dir.empty()) TAVRELO_TRY(platform::local::ensure_private_folder(options_.data_dir));
  PageServerOptions server_options;
  server_options.data_dir = options_.data_dir;
  server_options.port = options_.port;
  server_options.pages = options_.pages ? options_.pages : pages_from_folder(options_.pages_dir);
  server_options.acl = options_.acl ? *options_.acl : default_command_acl();
  server_options.dialogs = &dialogs_;
  server_options.opener = &opener_;
  server_options.data_folder = options_.data_dir;
  auto server = std::make_unique<PageServer>(windows_, events_, router_, std::move(server_options));

  if (options_.test_control) {
    inspect_test_hosts_ = std::make_shared<commands::InspectTestHosts>();
    TestControlTargets targets{platform_ ? platform_->sim() : nullptr,
                               &shortcuts_,
                               &windows_,
                               options_.manual_clock,
                               &tray_,
                               &dialogs_,
                               inspect_test_hosts_,
                               &opener_,
                               options_.sim_service_discovery};
    TAVRELO_ASSIGN_OR_RETURN(test_control_, TestControl::create(std::move(targets)));
    server->add_routes([control = test_control_.get()](httplib::Server& http, BodyLimits& bodies) {
      control->install(http, bodies);
    });
  }
  server->allow_foreign_origins(std::string(kPickerEndpointPath) + "/");
  server->allow_foreign_origins(std::string(kYouTubeHostScriptPath));
  server->add_routes(
      [this](httplib::Server& http, BodyLimits& bodies) { picker_endpoint_.install(http, bodies); });
  server->add_routes([this](httplib::Server& http, BodyLimits&) {
    install_media_route(http, windows_, options_.media_roots, options_.image_roots, options_.sealed_media);
  });
  TAVRELO_TRY(server->start());
  server_ = std::move(server);
  if (real_desktop_)
    real_desktop_->attach(
        {windows_, main_thread_, events_, opener_, tray_, notifications_, dialogs_, shortcuts_},
        server_->origin());
  if (test_control_) {
    // End-to-end drivers read the token from here; the file is the user's alone.
    TAVRELO_TRY(save_private_text(options_.data_dir / kTestControlTokenFile, test_control_->token() + "\n"));
    log::warn(kHostLogTarget, "[HOST] Test control is enabled");
  }
  return {};
}

void Host::stop() {
  if (server_) server_->stop();
  if (test_control_) {
    std::error_code ignored;
    std::filesystem::remove(options_.data_dir / kTestControlTokenFile, ignored);
  }
  events_.shut();
}

void Host::run() {
  if (real_desktop_) return real_desktop_->run();
  main_thread_.run();
}

void Host::quit() {
  main_thread_.quit();
}

std::uint16_t Host::port() const {
  return server_ ? server_->port() : 0;
}

Result<std::string> Host::window_url(std::string_view label) const {
  if (!server_) return Error("The page server is not running");
  std::optional<std::string> token = windows_.token_of(label);
  if (!token) return Error("Window not found: " + std::string(label));
  return server_->origin() + "/?window=" + std::string(label) + "&wt=" + *token;
}

bool Host::desktop_asks_page_permissions() const {
  return real_desktop_ ? real_desktop_->asks_page_permissions() : true;
}

std::optional<std::uint64_t> Host::native_handle(std::string_view label) const {
  if (real_desktop_) return real_desktop_->native_handle(label);
  if (!stand_ins_) return std::nullopt;
  return stand_ins_->native_handle(label);
}

std::shared_ptr<commands::InspectDesktop> Host::inspect_desktop() const {
  return inspect_desktop_;
}

std::optional<std::string> Host::test_control_token() const {
  if (!test_control_ || !server_) return std::nullopt;
  return test_control_->token();
}

void Host::forward_window_events() {
  window_events_ = windows_.add_event_handler([this](WindowEvent& event) {
    if (event.kind() == WindowEventKind::destroyed) return events_.close_label(event.label());
    if (auto page_event = page_event_for(event))
      events_.emit_to(event.label(), page_event->name, page_event->payload);
  });
}

}  // namespace tavrelo::host
