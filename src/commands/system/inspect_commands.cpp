#include "commands/system/inspect_commands.h"

#include <mutex>

#include "database/preference_store.h"
#include "window_model/labels.h"
#include "snippet_engine/inspect/domain_selectors.h"
#include "snippet_engine/inspect/extract.h"
#include "snippet_engine/inspect/fetch/inspect_url.h"
#include "snippet_engine/inspect/picker/picker_script.h"
#include "snippet_engine/inspect/picker/picker_selection.h"
#include "snippet_engine/inspect/text_util.h"

namespace tavrelo::commands {

namespace {

constexpr std::string_view kEnabledKey = "inspect_enabled";
constexpr std::string_view kCookieConsentKey = "inspect_cookie_consent";
constexpr std::string_view kDomainSelectorsKey = "inspect_domain_selectors";
constexpr std::string_view kPickerLabel = "inspect-picker";

std::mutex desktop_mutex;
std::shared_ptr<InspectDesktop> process_desktop;
std::shared_ptr<const InspectTestHosts> process_test_hosts;

// Serialises the domain-map commands' read-change-write against each other.
std::mutex domain_map_mutex;

Json json_null() {
  return Json(nullptr);
}

bool switch_is_on(std::string_view key) {
  auto value = database::read_preference(key);
  return value.ok() && *value && **value == "true";
}

Result<Json> write_switch(std::string_view key, bool on) {
  TAVRELO_TRY(database::write_preference(key, on ? "true" : "false"));
  return json_null();
}

inspect::DomainSelectors load_domain_selectors() {
  auto stored = database::read_preference(kDomainSelectorsKey);
  return inspect::parse_domain_selectors(stored.ok() ? *stored : std::nullopt);
}

Status save_domain_selectors(const inspect::DomainSelectors& selectors) {
  return database::write_preference(kDomainSelectorsKey, inspect::serialize_domain_selectors(selectors));
}

Json selectors_json(const inspect::DomainSelectors& selectors) {
  Json object = Json::object();
  for (const auto& [host, selector] : selectors) object[host] = selector;
  return object;
}

// The picker's address: "https://" forced, then parsed.
Result<std::string> picker_url(std::string_view given) {
  std::string url(inspect::trim_unicode(given));
  if (url.empty()) return Error("URL cannot be empty");
  if (url.starts_with("http://")) {
    url.replace(0, 7, "https://");
  } else if (!url.starts_with("https://")) {
    url.insert(0, "https://");
  }
  if (auto parse_error = inspect::url_parse_error(url)) return Error("Invalid URL: " + *parse_error);
  return url;
}

void close_picker_and_focus_main(InspectDesktop& desktop) {
  (void)desktop.destroy_window(kPickerLabel);
  (void)desktop.focus_window(host::kMainLabel);
}

Status emit_selection(InspectDesktop& desktop, const std::string& url, const std::string& selector,
                      const std::string& content) {
  Json payload = {{"url", url}, {"selector", selector}, {"content", content}};
  if (auto emitted = desktop.emit_to_all(kInspectSelectedEvent, payload); !emitted)
    return Error("Failed to emit selection event: " + emitted.error_text());
  close_picker_and_focus_main(desktop);
  return {};
}

std::string active_browser_url(InspectDesktop* desktop) {
  if (desktop == nullptr) return {};
  if (auto url = desktop->foreground_browser_url(); url && !url->empty()) return *url;
  const auto clipboard = desktop->clipboard_text();
  if (!clipboard) return {};
  const std::string_view text = inspect::trim_unicode(*clipboard);
  for (std::string_view scheme : {"http://", "https://", "file://"})
    if (text.starts_with(scheme)) return std::string(text);
  return {};
}

class InspectHandlers {
 public:
  explicit InspectHandlers(InspectCommandOptions options) : options_(std::move(options)) {}

  void add_to(CommandRegistry& registry, const std::shared_ptr<InspectHandlers>& self) const {
    const auto bind = [&](const char* name,
                          Result<Json> (InspectHandlers::*handler)(const CommandCall&) const) {
      registry.add(name, [self, handler](const CommandCall& call) { return ((*self).*handler)(call); });
    };
    bind("get_inspect_settings", &InspectHandlers::get_settings);
    bind("is_inspect_enabled", &InspectHandlers::is_enabled);
    bind("set_inspect_enabled", &InspectHandlers::set_enabled);
    bind("set_inspect_cookie_consent", &InspectHandlers::set_cookie_consent);
    bind("set_inspect_domain_selector", &InspectHandlers::set_domain_selector);
    bind("set_inspect_domain_selectors", &InspectHandlers::set_domain_selectors);
    bind("remove_inspect_domain_selector", &InspectHandlers::remove_domain_selector);
    bind("preview_inspect_content", &InspectHandlers::preview);
    bind("open_visual_inspect_picker", &InspectHandlers::open_picker);
    bind("submit_visual_inspect_selection", &InspectHandlers::submit_selection);
    bind("close_visual_inspect_picker", &InspectHandlers::close_picker);
    bind("get_active_browser_url", &InspectHandlers::get_active_browser_url);
  }

 private:
  std::shared_ptr<InspectDesktop> desktop() const {
    if (options_.desktop) return options_.desktop;
    std::lock_guard lock(desktop_mutex);
    return process_desktop;
  }

  inspect::FetchOptions fetch_options() const {
    if (options_.test_hosts) return options_.test_hosts->applied_to(options_.fetch);
    return with_inspect_test_hosts(options_.fetch);
  }

  Result<Json> get_settings(const CommandCall&) const {
    Json result = Json::object();
    result["website_inspector_enabled"] = switch_is_on(kEnabledKey);
    result["cookie_consent_granted"] = switch_is_on(kCookieConsentKey);
    result["domain_selectors"] = selectors_json(load_domain_selectors());
    return result;
  }

  Result<Json> is_enabled(const CommandCall&) const { return Json(switch_is_on(kEnabledKey)); }

  Result<Json> set_enabled(const CommandCall& call) const {
    TAVRELO_ASSIGN_OR_RETURN(bool enabled, call.args.required<bool>("enabled"));
    return write_switch(kEnabledKey, enabled);
  }

  Result<Json> set_cookie_consent(const CommandCall& call) const {
    TAVRELO_ASSIGN_OR_RETURN(bool consented, call.args.required<bool>("consented"));
    return write_switch(kCookieConsentKey, consented);
  }

  Result<Json> set_domain_selector(const CommandCall& call) const {
    TAVRELO_ASSIGN_OR_RETURN(std::string domain, call.args.required<std::string>("domain"));
    TAVRELO_ASSIGN_OR_RETURN(std::string selector, call.args.required<std::string>("selector"));
    if (domain.empty()) return Error("Domain cannot be empty");
    if (selector.empty()) return Error("Selector cannot be empty");
    std::lock_guard lock(domain_map_mutex);
    auto selectors = load_domain_selectors();
    selectors[domain] = selector;
    TAVRELO_TRY(save_domain_selectors(selectors));
    return json_null();
  }

  Result<Json> set_domain_selectors(const CommandCall& call) const {
    using Map = std::map<std::string, std::string>;
    TAVRELO_ASSIGN_OR_RETURN(Map selectors, call.args.required<Map>("selectors"));
    for (const auto& [domain, selector] : selectors) {
      if (domain.empty()) return Error("Domain cannot be empty");
      if (selector.empty()) return Error("Selector for domain '" + domain + "' cannot be empty");
    }
    std::lock_guard lock(domain_map_mutex);
    TAVRELO_TRY(save_domain_selectors(selectors));
    return json_null();
  }

  Result<Json> remove_domain_selector(const CommandCall& call) const {
    TAVRELO_ASSIGN_OR_RETURN(std::string domain, call.args.required<std::string>("domain"));
    std::lock_guard lock(domain_map_mutex);
    auto selectors = load_domain_selectors();
    selectors.erase(domain);
    TAVRELO_TRY(save_domain_selectors(selectors));
    return json_null();
  }

  Result<Json> preview(const CommandCall& call) const {
    TAVRELO_ASSIGN_OR_RETURN(std::string url_arg, call.args.required<std::string>("url"));
    TAVRELO_ASSIGN_OR_RETURN(std::string selector_arg, call.args.required<std::string>("selector"));
    const std::string_view url = inspect::trim_unicode(url_arg);
    const std::string_view selector = inspect::trim_unicode(selector_arg);
    if (selector.empty()) return Error("CSS selector cannot be empty");
    if (selector.find('}') != std::string_view::npos) return Error("CSS selector cannot contain '}'");
    const auto page = inspect::fetch_inspect_page(url, std::nullopt, fetch_options());
    if (!page.ok()) return Error(std::string(inspect::fetch_error_text(page.error().code)));
    const auto extracted = inspect::extract_inspect_content(page.page(), selector);
    if (!extracted.ok()) return Error(inspect::extract_error_text(extracted.error()));
    Json result = Json::object();
    result["content"] = extracted.text();
    return result;
  }

  Result<Json> open_picker(const CommandCall& call) const {
    TAVRELO_ASSIGN_OR_RETURN(std::string given, call.args.required<std::string>("url"));
    TAVRELO_ASSIGN_OR_RETURN(std::string url, picker_url(given));
    const auto host = desktop();
    if (!host) return Error("Failed to open visual picker window: no desktop host");
    (void)host->destroy_window(kPickerLabel);
    if (auto created = host->create_picker_window(url, inspect::picker_script()); !created)
      return Error("Failed to open visual picker window: " + created.error_text());
    return json_null();
  }

  Result<Json> submit_selection(const CommandCall& call) const {
    TAVRELO_ASSIGN_OR_RETURN(std::string url, call.args.required<std::string>("url"));
    TAVRELO_ASSIGN_OR_RETURN(std::string selector, call.args.required<std::string>("selector"));
    TAVRELO_ASSIGN_OR_RETURN(std::string content, call.args.required<std::string>("content"));
    const auto host = desktop();
    if (!host) return Error("Failed to emit selection event: no desktop host");
    TAVRELO_TRY(emit_selection(*host, url, selector, content));
    return json_null();
  }

  Result<Json> close_picker(const CommandCall&) const {
    if (const auto host = desktop()) close_picker_and_focus_main(*host);
    return json_null();
  }

  Result<Json> get_active_browser_url(const CommandCall&) const {
    return Json(active_browser_url(desktop().get()));
  }

  InspectCommandOptions options_;
};

}  // namespace

void set_inspect_desktop(std::shared_ptr<InspectDesktop> desktop) {
  std::lock_guard lock(desktop_mutex);
  process_desktop = std::move(desktop);
}

void set_inspect_test_hosts(std::shared_ptr<const InspectTestHosts> hosts) {
  std::lock_guard lock(desktop_mutex);
  process_test_hosts = std::move(hosts);
}

std::shared_ptr<const InspectTestHosts> inspect_test_hosts() {
  std::lock_guard lock(desktop_mutex);
  return process_test_hosts;
}

inspect::FetchOptions with_inspect_test_hosts(inspect::FetchOptions options) {
  const auto hosts = inspect_test_hosts();
  return hosts ? hosts->applied_to(std::move(options)) : options;
}

void register_inspect_commands(CommandRegistry& registry) {
  register_inspect_commands(registry, {});
}

void register_inspect_commands(CommandRegistry& registry, InspectCommandOptions options) {
  auto handlers = std::make_shared<InspectHandlers>(std::move(options));
  handlers->add_to(registry, handlers);
}

Status submit_picker_selection(InspectDesktop& desktop, const Json& payload) {
  TAVRELO_ASSIGN_OR_RETURN(inspect::PickerSelection selection, inspect::validate_picker_selection(payload));
  return emit_picker_selection(desktop, selection);
}

Status emit_picker_selection(InspectDesktop& desktop, const inspect::PickerSelection& selection) {
  return emit_selection(desktop, selection.url, selection.selector, selection.content);
}

}  // namespace tavrelo::commands
