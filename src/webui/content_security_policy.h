#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "webui/page_files.h"

namespace tavrelo::webui {

// The policy every page of every window gets, before the script hashes are added; of the maker's
// host, its pages may reach `maker_origin` only.
std::string base_content_security_policy(std::string_view maker_origin);

// The policy with `script_hashes` appended to script-src, in the order given.
std::string complete_content_security_policy(std::string_view policy,
                                             std::span<const std::string_view> script_hashes);

// The policy delivered with the embedded pages: the base policy for the effective maker origin,
// completed with the hashes of the boot document's inline scripts and of every script module.
const std::string& page_content_security_policy();

struct HttpHeader {
  std::string_view name;
  std::string_view value;
};

// Headers to send with a served page file: every file is "nosniff"; an HTML page also gets the
// completed policy and is never cached (windows reload it with a fresh "t" to refetch modules).
std::vector<HttpHeader> security_headers_for(const PageFile& file);

}  // namespace tavrelo::webui
