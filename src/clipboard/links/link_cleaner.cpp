#include "clipboard/links/link_cleaner.h"

#include <array>

#include "clipboard/links/form_encoding.h"
#include "clipboard/history/text_case.h"
#include "clipboard/links/web_url.h"

namespace tavrelo::clipboard {

namespace {

constexpr std::array<std::string_view, 4> kTrackingNames{"fbclid", "gclid", "ref", "source"};
constexpr std::string_view kTrackingPrefix = "utm_";

}  // namespace

bool is_tracking_param(std::string_view name) {
  const std::string lowered = unicode_lower(name);
  if (lowered.starts_with(kTrackingPrefix)) return true;
  for (auto tracking : kTrackingNames)
    if (lowered == tracking) return true;
  return false;
}

std::string clean_tracking_params(std::string_view link) {
  auto url = parse_web_url(link);
  if (!url) return std::string(link);

  std::vector<FormPair> kept;
  for (auto& pair : parse_form(url->query.value_or("")))
    if (!is_tracking_param(pair.first)) kept.push_back(std::move(pair));
  std::string query = form_encode(kept);
  // An emptied query goes with its "?", also in front of a fragment.
  url->query = query.empty() ? std::nullopt : std::optional<std::string>(std::move(query));
  return url->serialize();
}

}  // namespace tavrelo::clipboard
