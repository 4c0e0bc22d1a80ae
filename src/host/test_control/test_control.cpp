#include "host/test_control/test_control.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>

#include "commands/system/inspect_test_hosts.h"
#include "host/desktop/global_shortcuts.h"
#include "host/desktop/opener.h"
#include "host/desktop/tray.h"
#include "host/server/http_reply.h"
#include "host/server/url_text.h"
#include "host/test_control/test_control_activity.h"
#include "host/test_control/test_control_dialogs.h"
#include "platform/clipboard.h"
#include "platform/clipboard_formats.h"
#include "platform/sim/model/user_keys.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_service_discovery.h"
#include "platform/unicode.h"
#include "utils/secure_token.h"
#include "window_model/window_registry.h"

namespace tavrelo::host {

namespace {

// Pictures for the simulated clipboard are the largest requests a test sends.
constexpr std::uint64_t kMaxControlBodyBytes = std::uint64_t{64} << 20;

constexpr std::string_view kPrefix = "/__test/";
constexpr std::int64_t kMaxTestImageSide = 1024;

using platform::sim::SimDesktop;

Result<std::string> string_argument(const Json& arguments, std::string_view key) {
  auto it = arguments.find(key);
  if (it == arguments.end() || !it->is_string()) return Error("Missing text argument " + std::string(key));
  return it->get<std::string>();
}

// Absent or null: none; any other kind than text is refused.
Result<std::optional<std::string>> optional_string_argument(const Json& arguments, std::string_view key) {
  auto it = arguments.find(key);
  if (it == arguments.end() || it->is_null()) return std::optional<std::string>();
  if (!it->is_string()) return Error("Argument " + std::string(key) + " must be text");
  return std::optional<std::string>(it->get<std::string>());
}

std::int64_t integer_argument(const Json& arguments, std::string_view key, std::int64_t fallback) {
  auto it = arguments.find(key);
  return it != arguments.end() && it->is_number_integer() ? it->get<std::int64_t>() : fallback;
}

Result<SimDesktop*> desktop_of(const TestControlTargets& targets) {
  if (targets.desktop == nullptr) return Error("No simulated desktop is running");
  return targets.desktop;
}

Result<platform::sim::AppInfo> app_named(SimDesktop& desktop, const Json& arguments) {
  if (!arguments.contains("exe")) {
    auto focused = desktop.focused_app();
    if (!focused) return Error("No application has the focus");
    return *focused;
  }
  TAVRELO_ASSIGN_OR_RETURN(std::string exe, string_argument(arguments, "exe"));
  auto app = desktop.find_app(exe);
  if (!app) return Error("No application " + exe);
  return *app;
}

Result<Json> create_app(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(SimDesktop * desktop, desktop_of(targets));
  platform::sim::AppSetup setup;
  TAVRELO_ASSIGN_OR_RETURN(setup.exe_name, string_argument(arguments, "exe"));
  setup.title = platform::utf8_to_utf16(arguments.value("title", setup.exe_name));
  setup.terminal = arguments.value("terminal", false);
  TAVRELO_ASSIGN_OR_RETURN(setup.browser_address, optional_string_argument(arguments, "browser_address"));
  TAVRELO_ASSIGN_OR_RETURN(setup.browser_document, optional_string_argument(arguments, "document_value"));
  // Our windows lose the focus to it through their stand-ins on the desktop.
  platform::sim::AppInfo app = desktop->create_app(setup);
  return Json{{"window", app.window}, {"pid", app.pid}};
}

Result<Json> focus_app(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(SimDesktop * desktop, desktop_of(targets));
  TAVRELO_ASSIGN_OR_RETURN(platform::sim::AppInfo app, app_named(*desktop, arguments));
  if (!desktop->focus(app.window)) return Error("The application could not take the focus");
  return Json(nullptr);
}

// The user closes the application; the window last active before it comes to the front.
Result<Json> close_app(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(SimDesktop * desktop, desktop_of(targets));
  TAVRELO_ASSIGN_OR_RETURN(platform::sim::AppInfo app, app_named(*desktop, arguments));
  desktop->close_window(app.window);
  return Json(nullptr);
}

// The desktop refuses the next `attempts` requests to change the window in front.
Result<Json> refuse_foreground(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(SimDesktop * desktop, desktop_of(targets));
  const std::int64_t attempts = integer_argument(arguments, "attempts", -1);
  if (attempts < 0 || attempts > 1000) return Error("attempts must lie between 0 and 1000");
  desktop->refuse_foreground(static_cast<int>(attempts));
  return Json(nullptr);
}

Result<Json> played_sounds(const TestControlTargets& targets, const Json&) {
  TAVRELO_ASSIGN_OR_RETURN(SimDesktop * desktop, desktop_of(targets));
  Json names = Json::array();
  for (const platform::sim::PlayedSound& sound : desktop->played_sounds()) names.push_back(sound.name);
  return names;
}

Result<Json> type_text(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(SimDesktop * desktop, desktop_of(targets));
  TAVRELO_ASSIGN_OR_RETURN(std::string text, string_argument(arguments, "text"));
  desktop->type_text(text, std::chrono::milliseconds(integer_argument(arguments, "perKeyMs", 0)));
  return Json(nullptr);
}

Result<Json> press_key(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(SimDesktop * desktop, desktop_of(targets));
  TAVRELO_ASSIGN_OR_RETURN(std::string text, string_argument(arguments, "chord"));
  TAVRELO_ASSIGN_OR_RETURN(platform::sim::Chord chord, platform::sim::parse_chord(text));
  std::int64_t times = integer_argument(arguments, "times", 1);
  if (times < 1 || times > 1000) return Error("times must lie between 1 and 1000");
  desktop->press_chord(chord, static_cast<int>(times));
  return Json(nullptr);
}

Result<Json> settle(const TestControlTargets& targets, const Json&) {
  TAVRELO_ASSIGN_OR_RETURN(SimDesktop * desktop, desktop_of(targets));
  desktop->settle();
  return Json(nullptr);
}

Result<Json> app_text(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(SimDesktop * desktop, desktop_of(targets));
  TAVRELO_ASSIGN_OR_RETURN(platform::sim::AppInfo app, app_named(*desktop, arguments));
  Json injections = Json::array();
  for (const auto& record : desktop->injection_log(app.window)) injections.push_back(record.to_json());
  Json pastes = Json::array();
  for (const auto& paste : desktop->paste_log(app.window)) pastes.push_back(paste.to_json());
  return Json{{"window", app.window},
              {"text", desktop->app_text(app.window)},
              {"injection_log", std::move(injections)},
              {"paste_log", std::move(pastes)}};
}

Result<Json> set_clipboard(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(SimDesktop * desktop, desktop_of(targets));
  TAVRELO_ASSIGN_OR_RETURN(std::string text, string_argument(arguments, "text"));
  TAVRELO_TRY(desktop->set_clipboard_text(text));
  return Json(nullptr);
}

// Another program copies a picture of one colour.
Result<Json> set_clipboard_image(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(SimDesktop * desktop, desktop_of(targets));
  const std::int64_t width = integer_argument(arguments, "width", 0);
  const std::int64_t height = integer_argument(arguments, "height", 0);
  const auto rgba = arguments.find("rgba");
  if (width < 1 || height < 1 || width > kMaxTestImageSide || height > kMaxTestImageSide)
    return Error("Bad image size");
  if (rgba == arguments.end() || !rgba->is_array() || rgba->size() != 4)
    return Error("Missing rgba [r, g, b, a]");
  std::array<std::uint8_t, 4> pixel{};
  for (std::size_t channel = 0; channel < pixel.size(); ++channel) {
    const Json& value = (*rgba)[channel];
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > 255)
      return Error("Missing rgba [r, g, b, a]");
    pixel[channel] = static_cast<std::uint8_t>(value.get<std::int64_t>());
  }
  platform::RgbaImage image{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), {}};
  for (std::int64_t n = 0; n < width * height; ++n)
    image.pixels.insert(image.pixels.end(), pixel.begin(), pixel.end());
  TAVRELO_TRY(
      desktop->set_clipboard_content({{platform::clipboard_format::kDibV5, platform::encode_dib_v5(image)}}));
  return Json(nullptr);
}

// {text}: what the simulated recognizer hears in its next utterance.
Result<Json> recognize(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(SimDesktop * desktop, desktop_of(targets));
  TAVRELO_ASSIGN_OR_RETURN(std::string text, string_argument(arguments, "text"));
  desktop->script_recognition(std::move(text));
  return Json(nullptr);
}

// Decodes the microphone's audio against a JSGF grammar file; null or no grammar: the script again.
Result<Json> recognize_audio(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(SimDesktop * desktop, desktop_of(targets));
  const auto grammar = arguments.find("grammar");
  if (grammar == arguments.end() || grammar->is_null()) {
    desktop->decode_recognition_audio(std::nullopt);
    return Json(nullptr);
  }
  if (!grammar->is_string() || grammar->get<std::string>().empty())
    return Error("grammar is the path of a JSGF file or null");
  desktop->decode_recognition_audio(std::filesystem::path(grammar->get<std::string>()));
  return Json(nullptr);
}

Result<Json> clipboard(const TestControlTargets& targets, const Json&) {
  TAVRELO_ASSIGN_OR_RETURN(SimDesktop * desktop, desktop_of(targets));
  std::optional<std::string> text = desktop->clipboard_text();
  return Json{{"text", text ? Json(*text) : Json(nullptr)}};
}

Result<Json> press_shortcut(const TestControlTargets& targets, const Json& arguments) {
  if (targets.shortcuts == nullptr) return Error("No global shortcuts are available");
  TAVRELO_ASSIGN_OR_RETURN(std::string text, string_argument(arguments, "shortcut"));
  Result<Shortcut> shortcut = parse_shortcut(text);
  if (!shortcut) return Error("parse error: " + shortcut.error_text());
  std::string state = arguments.value("state", "tap");
  if (state != "press" && state != "release" && state != "tap") return Error("Unknown key state " + state);
  bool delivered = false;
  if (state == "press" || state == "tap") delivered = targets.shortcuts->press(*shortcut);
  if (state == "release" || state == "tap") delivered = targets.shortcuts->release(*shortcut) || delivered;
  return Json{{"delivered", delivered}};
}

Result<Json> advance_clock(const TestControlTargets& targets, const Json& arguments) {
  if (!targets.clock) return Error("The clock is not a manual clock");
  std::int64_t ms = integer_argument(arguments, "ms", -1);
  if (ms < 0) return Error("Missing non-negative integer argument ms");
  targets.clock->advance(std::chrono::milliseconds(ms));
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(targets.clock->now().time_since_epoch());
  return Json{{"now_ms", now.count()}};
}

Result<Json> windows(const TestControlTargets& targets, const Json&) {
  if (targets.windows == nullptr) return Error("No windows are available");
  Json list = Json::array();
  for (const std::string& label : targets.windows->labels()) {
    if (auto state = targets.windows->state(label)) {
      list.push_back(Json{{"label", label},
                          {"visible", state->visible},
                          {"focused", state->focused},
                          {"x", state->outer_position.x},
                          {"y", state->outer_position.y},
                          {"width", state->inner_size.width},
                          {"height", state->inner_size.height}});
    }
  }
  return list;
}

Result<WindowRegistry*> windows_of(const TestControlTargets& targets) {
  if (targets.windows == nullptr) return Error("No windows are available");
  return targets.windows;
}

// Builds the window when it does not exist yet (shown, without taking focus) and answers the
// address its page loads at, token included.
Result<Json> open_window(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(WindowRegistry * windows, windows_of(targets));
  TAVRELO_ASSIGN_OR_RETURN(std::string label, string_argument(arguments, "label"));
  if (!windows->exists(label)) {
    WindowOptions options;
    options.label = label;
    options.url = "/?window=" + label;
    options.title = label;
    options.focus = false;
    TAVRELO_TRY(windows->create(options));
  } else {
    // A page is about to load in it: a window the program keeps hidden comes on screen.
    TAVRELO_TRY(windows->show(label));
  }
  std::optional<std::string> token = windows->token_of(label);
  if (!token) return Error("Window not found: " + label);
  return Json{{"path", "/?window=" + label + "&wt=" + *token}};
}

Result<Json> focus_window(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(WindowRegistry * windows, windows_of(targets));
  TAVRELO_ASSIGN_OR_RETURN(std::string label, string_argument(arguments, "label"));
  TAVRELO_TRY(windows->set_focus(label));
  return Json(nullptr);
}

// The user closes the window (Alt+F4): a close request the program may turn into a hide.
Result<Json> close_window(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(WindowRegistry * windows, windows_of(targets));
  TAVRELO_ASSIGN_OR_RETURN(std::string label, string_argument(arguments, "label"));
  TAVRELO_TRY(windows->close(label));
  return Json(nullptr);
}

// Files dragged onto the window and dropped: enter, over, then drop, as a desktop reports it.
Result<Json> drop_files(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(WindowRegistry * windows, windows_of(targets));
  TAVRELO_ASSIGN_OR_RETURN(std::string label, string_argument(arguments, "label"));
  auto paths = arguments.find("paths");
  if (paths == arguments.end() || !paths->is_array() ||
      !std::all_of(paths->begin(), paths->end(), [](const Json& path) { return path.is_string(); }))
    return Error("Missing list of text paths");
  PhysicalPosition position{static_cast<std::int32_t>(integer_argument(arguments, "x", 0)),
                            static_cast<std::int32_t>(integer_argument(arguments, "y", 0))};
  std::vector<std::string> dropped = paths->get<std::vector<std::string>>();
  TAVRELO_TRY(windows->drag_drop(label, DragDrop{DragDropStage::enter, dropped, position}));
  TAVRELO_TRY(windows->drag_drop(label, DragDrop{DragDropStage::over, {}, position}));
  TAVRELO_TRY(windows->drag_drop(label, DragDrop{DragDropStage::drop, std::move(dropped), position}));
  return Json(nullptr);
}

Result<std::int32_t> coordinate_argument(const Json& arguments, std::string_view key) {
  auto it = arguments.find(key);
  if (it == arguments.end() || !it->is_number_integer())
    return Error("Missing integer argument " + std::string(key));
  const auto value = it->get<std::int64_t>();
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return Error(std::string(key) + " is out of range");
  return static_cast<std::int32_t>(value);
}

// The user drags the window: its outer position, in physical pixels.
Result<Json> move_window(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(WindowRegistry * windows, windows_of(targets));
  TAVRELO_ASSIGN_OR_RETURN(std::string label, string_argument(arguments, "label"));
  TAVRELO_ASSIGN_OR_RETURN(std::int32_t x, coordinate_argument(arguments, "x"));
  TAVRELO_ASSIGN_OR_RETURN(std::int32_t y, coordinate_argument(arguments, "y"));
  TAVRELO_TRY(windows->set_position(label, PhysicalPosition{x, y}));
  return Json(nullptr);
}

// The user moves the mouse: the cursor's position on the desktop, in physical pixels.
Result<Json> move_cursor(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(SimDesktop * desktop, desktop_of(targets));
  TAVRELO_ASSIGN_OR_RETURN(std::int32_t x, coordinate_argument(arguments, "x"));
  TAVRELO_ASSIGN_OR_RETURN(std::int32_t y, coordinate_argument(arguments, "y"));
  desktop->set_cursor(platform::Point{x, y});
  return Json(nullptr);
}

Result<Tray*> tray_of(const TestControlTargets& targets) {
  if (targets.tray == nullptr) return Error("No tray is available");
  return targets.tray;
}

Json tray_item_json(const TrayItem& item) {
  if (item.separator) return Json{{"separator", true}};
  Json row{{"id", item.id}, {"text", item.text}, {"enabled", item.enabled}};
  if (item.checked) row["checked"] = *item.checked;
  return row;
}

Result<Json> tray(const TestControlTargets& targets, const Json&) {
  TAVRELO_ASSIGN_OR_RETURN(Tray * tray, tray_of(targets));
  const std::optional<std::string> id = tray->icon_id();
  Json items = Json::array();
  for (const TrayItem& item : tray->items()) items.push_back(tray_item_json(item));
  return Json{{"id", id ? Json(*id) : Json(nullptr)},
              {"tooltip", tray->tooltip()},
              {"visible", tray->visible()},
              {"removed", !id.has_value()},
              {"items", std::move(items)}};
}

Result<Json> tray_click(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(Tray * tray, tray_of(targets));
  TAVRELO_ASSIGN_OR_RETURN(std::string id, string_argument(arguments, "id"));
  TAVRELO_TRY(tray->click(id));
  return Json(nullptr);
}

// The text argument `key` as one of `names` (its index), or `fallback` when absent.
template <typename Enum, std::size_t N>
Result<Enum> named_argument(const Json& arguments, std::string_view key,
                            const std::array<std::string_view, N>& names, Enum fallback) {
  if (!arguments.contains(key)) return fallback;
  TAVRELO_ASSIGN_OR_RETURN(std::string text, string_argument(arguments, key));
  const auto* found = std::find(names.begin(), names.end(), text);
  if (found == names.end()) return Error("Unknown " + std::string(key) + " " + text);
  return static_cast<Enum>(found - names.begin());
}

Result<Json> tray_icon_click(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(Tray * tray, tray_of(targets));
  constexpr std::array<std::string_view, 3> kKinds = {"click", "double-click", "hover"};
  constexpr std::array<std::string_view, 3> kButtons = {"left", "right", "middle"};
  constexpr std::array<std::string_view, 2> kStates = {"down", "up"};
  TrayIconEvent event;
  TAVRELO_ASSIGN_OR_RETURN(event.kind, named_argument(arguments, "kind", kKinds, TrayIconEventKind::click));
  TAVRELO_ASSIGN_OR_RETURN(event.button,
                           named_argument(arguments, "button", kButtons, TrayMouseButton::left));
  TAVRELO_ASSIGN_OR_RETURN(event.state, named_argument(arguments, "state", kStates, TrayButtonState::up));
  TAVRELO_TRY(tray->icon_event(event));
  return Json(nullptr);
}

Result<Json> taskbar_created(const TestControlTargets& targets, const Json&) {
  TAVRELO_ASSIGN_OR_RETURN(Tray * tray, tray_of(targets));
  tray->broadcast_taskbar_created();
  return Json(nullptr);
}

Result<Dialogs*> dialogs_of(const TestControlTargets& targets) {
  if (targets.dialogs == nullptr) return Error("No dialogs are available");
  return targets.dialogs;
}

Result<Json> queue_dialog(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(Dialogs * dialogs, dialogs_of(targets));
  TAVRELO_TRY(queue_dialog_answer(*dialogs, arguments));
  return Json(nullptr);
}

Result<Json> dialogs(const TestControlTargets& targets, const Json&) {
  TAVRELO_ASSIGN_OR_RETURN(Dialogs * dialogs, dialogs_of(targets));
  return shown_dialogs(*dialogs);
}

std::string_view open_kind_name(OpenKind kind) {
  switch (kind) {
    case OpenKind::url:
      return "url";
    case OpenKind::path:
      return "path";
    case OpenKind::reveal:
      return "reveal";
  }
  return "url";
}

Result<Json> opened(const TestControlTargets& targets, const Json&) {
  if (targets.opener == nullptr) return Error("No opener is available");
  Json records = Json::array();
  for (const OpenRecord& record : targets.opener->opened())
    records.push_back(Json{{"kind", open_kind_name(record.kind)}, {"target", record.target}});
  return records;
}

Result<Json> desktop_opened(const TestControlTargets& targets, const Json&) {
  TAVRELO_ASSIGN_OR_RETURN(SimDesktop * desktop, desktop_of(targets));
  Json records = Json::array();
  for (const auto& request : desktop->open_requests())
    records.push_back(Json{{"kind", request.kind}, {"target", request.target}});
  return records;
}

Result<Json> map_inspect_host(const TestControlTargets& targets, const Json& arguments) {
  if (!targets.inspect_hosts) return Error("No inspect fetcher is available");
  TAVRELO_ASSIGN_OR_RETURN(std::string host, string_argument(arguments, "host"));
  TAVRELO_ASSIGN_OR_RETURN(std::string address, string_argument(arguments, "address"));
  TAVRELO_ASSIGN_OR_RETURN(std::string ca_file, string_argument(arguments, "caFile"));
  TAVRELO_TRY(targets.inspect_hosts->map(host, address, ca_file));
  return Json(nullptr);
}

Result<platform::sim::SimServiceDiscovery*> network_of(const TestControlTargets& targets) {
  if (!targets.service_discovery) return Error("No simulated network is available");
  return targets.service_discovery.get();
}

Result<platform::IpAddress> ip_argument(const Json& value) {
  if (!value.is_string()) return Error("Addresses must be texts");
  auto address = platform::ip_from_text(value.get<std::string>());
  if (!address) return Error("Not an IP address: " + value.get<std::string>());
  return *address;
}

Result<Json> mdns_add(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(auto* network, network_of(targets));
  platform::sim::SimRemoteService service;
  TAVRELO_ASSIGN_OR_RETURN(service.instance_name, string_argument(arguments, "instance"));
  service.port = arguments.value("port", std::uint16_t{14200});
  for (const Json& address : arguments.value("addresses", Json::array())) {
    TAVRELO_ASSIGN_OR_RETURN(platform::IpAddress ip, ip_argument(address));
    service.addresses.push_back(ip);
  }
  const Json properties = arguments.value("properties", Json::object());
  for (const auto& property : properties.items()) {
    const Json& value = property.value();
    service.properties.emplace_back(
        property.key(), value.is_string() ? std::optional(value.get<std::string>()) : std::nullopt);
  }
  network->add_remote(service);
  return Json(nullptr);
}

Result<Json> mdns_remove(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(auto* network, network_of(targets));
  TAVRELO_ASSIGN_OR_RETURN(std::string instance, string_argument(arguments, "instance"));
  network->remove_remote("_localtransfer._tcp.local.", instance);
  return Json(nullptr);
}

Result<Json> mdns_interfaces(const TestControlTargets& targets, const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(auto* network, network_of(targets));
  std::vector<platform::InterfaceAddress> interfaces;
  for (const Json& entry : arguments.value("interfaces", Json::array())) {
    TAVRELO_ASSIGN_OR_RETURN(platform::IpAddress address, ip_argument(entry.value("address", Json())));
    TAVRELO_ASSIGN_OR_RETURN(platform::IpAddress netmask, ip_argument(entry.value("netmask", Json())));
    interfaces.push_back({address, netmask});
  }
  network->set_interfaces(std::move(interfaces));
  return Json(nullptr);
}

Result<Json> seed_recorded_activity(const TestControlTargets&, const Json& arguments) {
  TAVRELO_TRY(seed_activity(arguments));
  return Json(nullptr);
}

using Action = std::function<Result<Json>(const TestControlTargets&, const Json&)>;

const std::map<std::string, Action, std::less<>>& actions() {
  static const std::map<std::string, Action, std::less<>> kActions = {
      {"create-app", create_app},
      {"focus-app", focus_app},
      {"close-app", close_app},
      {"refuse-foreground", refuse_foreground},
      {"played-sounds", played_sounds},
      {"type", type_text},
      {"key", press_key},
      {"settle", settle},
      {"app-text", app_text},
      {"set-clipboard", set_clipboard},
      {"set-clipboard-image", set_clipboard_image},
      {"clipboard", clipboard},
      {"press-shortcut", press_shortcut},
      {"recognize", recognize},
      {"recognize-audio", recognize_audio},
      {"advance-clock", advance_clock},
      {"windows", windows},
      {"open-window", open_window},
      {"focus-window", focus_window},
      {"close-window", close_window},
      {"drop-files", drop_files},
      {"move-window", move_window},
      {"cursor", move_cursor},
      {"tray", tray},
      {"tray-click", tray_click},
      {"tray-icon-click", tray_icon_click},
      {"taskbar-created", taskbar_created},
      {"queue-dialog-answer", queue_dialog},
      {"dialogs", dialogs},
      {"opened", opened},
      {"desktop-opened", desktop_opened},
      {"map-inspect-host", map_inspect_host},
      {"mdns-add", mdns_add},
      {"mdns-remove", mdns_remove},
      {"mdns-interfaces", mdns_interfaces},
      {"seed-activity", seed_recorded_activity},
  };
  return kActions;
}

}  // namespace

Result<std::unique_ptr<TestControl>> TestControl::create(TestControlTargets targets) {
  TAVRELO_ASSIGN_OR_RETURN(std::string token, generate_secure_token());
  return std::make_unique<TestControl>(std::move(targets), std::move(token));
}

TestControl::TestControl(TestControlTargets targets, std::string token)
    : targets_(std::move(targets)), token_(std::move(token)) {}

Result<Json> TestControl::perform(std::string_view action, const Json& arguments) {
  auto it = actions().find(action);
  if (it == actions().end()) return Error("Unknown test-control action " + std::string(action));
  return it->second(targets_, arguments.is_object() ? arguments : Json::object());
}

void TestControl::install(httplib::Server& server, BodyLimits& bodies) {
  bodies.allow("/__test/", kMaxControlBodyBytes);
  server.Post(R"(/__test/.+)", [this](const httplib::Request& request, httplib::Response& response) {
    if (!secure_tokens_equal(request.get_header_value(http::kTestControlHeader), token_)) {
      return http::reply_error(response, http::status::kUnauthorized,
                               "Missing or invalid test-control token");
    }
    Json arguments = request.body.empty() ? Json::object() : Json::parse(request.body, nullptr, false);
    if (arguments.is_discarded())
      return http::reply_error(response, http::status::kBadRequest, "Invalid JSON body");
    Result<Json> outcome = perform(decoded_target_path(request.target).substr(kPrefix.size()), arguments);
    if (!outcome) return http::reply_error(response, http::status::kBadRequest, outcome.error_text());
    http::reply_json(response, http::status::kOk, *outcome);
  });
}

}  // namespace tavrelo::host
