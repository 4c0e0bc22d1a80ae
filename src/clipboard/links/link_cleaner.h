#pragma once

#include <string>
#include <string_view>

namespace tavrelo::clipboard {

// The link without tracking parameters: query pairs whose decoded, lower-cased name begins with
// "utm_" or is "fbclid", "gclid", "ref" or "source". The rest of the query is rewritten in the
// form encoding and the whole link in its standard serialisation; an emptied query loses its
// "?". A text that is not an absolute URL comes back unchanged.
// Whether a query-pair name (decoded) is one of those tracking parameters.
bool is_tracking_param(std::string_view name);

std::string clean_tracking_params(std::string_view link);

}  // namespace tavrelo::clipboard
