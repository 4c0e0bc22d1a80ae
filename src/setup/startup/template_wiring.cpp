#include "setup/startup/template_wiring.h"

#include <memory>
#include <string_view>

#include "desktop/foreground/previous_foreground.h"
#include "injection/text_injection.h"
#include "platform/platform.h"
#include "snippets/snippet_store.h"
#include "variable/template/template_services.h"

namespace tavrelo::setup {

namespace {

std::optional<std::string> find_snippet_text(std::string_view keyword) {
  auto found = services::find_snippet_by_keyword(keyword);
  if (!found.ok() || !*found) return std::nullopt;
  return std::move(**found).snippet;
}

}  // namespace

std::optional<std::string> active_browser_url(platform::Platform& platform) {
  const platform::WindowHandle foreground = services::foreign_foreground(platform.windows());
  if (foreground == 0) return std::nullopt;
  auto address = platform.automation().browser_address(foreground).address_bar;
  if (!address || address->empty()) return std::nullopt;
  if (!address->starts_with("http") && !address->starts_with("file://")) return "https://" + *address;
  return address;
}

void install_template_services(const std::shared_ptr<platform::Platform>& platform) {
  variable::TemplateServices services;
  services.find_snippet_text = find_snippet_text;
  services.read_clipboard_text = [platform] {
    return clipboard::read_clipboard_text_with_retry(platform->clipboard(), process_clock());
  };
  services.active_window_url = [platform] { return active_browser_url(*platform); };
  variable::install_template_services(std::move(services));
}

}  // namespace tavrelo::setup
