#include "webui/content_security_policy.h"

#include "webui/maker_origin.h"

namespace tavrelo::webui {

namespace {

// Directives in order; custom schemes also in their two web-view forms
// ("http://" and "https://" + scheme + ".localhost"). The maker's origin goes between the two
// halves, in connect-src.
constexpr std::string_view kPolicyHead =
    "default-src 'self' tavrelo: http://tavrelo.localhost https://tavrelo.localhost; "
    "frame-src 'self' https://calendar.google.com https://*.google.com https://www.youtube.com "
    "https://www.youtube-nocookie.com; "
    "script-src 'self' 'wasm-unsafe-eval' https://www.youtube.com https://s.ytimg.com; "
    "style-src 'self' 'unsafe-inline' https://fonts.googleapis.com; "
    "font-src 'self' https://fonts.gstatic.com; "
    "img-src 'self' asset: media: tavrelo: http://asset.localhost https://asset.localhost "
    "http://media.localhost "
    "https://media.localhost data: blob: https://*.ytimg.com https://i.ytimg.com; "
    "media-src 'self' asset: media: tavrelo: http://asset.localhost https://asset.localhost "
    "http://media.localhost "
    "https://media.localhost data: blob: https://*.googlevideo.com https://*.youtube.com; "
    "connect-src 'self' ipc: http://ipc.localhost http://localhost:11434 ";
constexpr std::string_view kPolicyTail =
    " https://*.googleapis.com https://*.youtube.com https://*.googlevideo.com ws://localhost:*";

constexpr std::string_view kScriptDirective = "script-src";

}  // namespace

std::string base_content_security_policy(std::string_view maker_origin) {
  std::string policy(kPolicyHead);
  policy += maker_origin;
  policy += kPolicyTail;
  return policy;
}

std::string complete_content_security_policy(std::string_view policy,
                                             std::span<const std::string_view> script_hashes) {
  std::string completed(policy);
  std::size_t start = 0;
  while (start < completed.size()) {
    std::size_t end = completed.find(';', start);
    if (end == std::string::npos) end = completed.size();
    std::size_t name_at = completed.find_first_not_of(' ', start);
    if (name_at < end && std::string_view(completed).substr(name_at).starts_with(kScriptDirective)) {
      std::string hashes;
      for (std::string_view hash : script_hashes) hashes += " " + std::string(hash);
      completed.insert(end, hashes);
      return completed;
    }
    start = end + 1;
  }
  return completed;
}

const std::string& page_content_security_policy() {
  static const std::string kCompleted = [] {
    std::vector<std::string_view> hashes(inline_script_hashes().begin(), inline_script_hashes().end());
    hashes.insert(hashes.end(), script_module_hashes().begin(), script_module_hashes().end());
    return complete_content_security_policy(base_content_security_policy(maker_origin()), hashes);
  }();
  return kCompleted;
}

std::vector<HttpHeader> security_headers_for(const PageFile& file) {
  std::vector<HttpHeader> headers{{"X-Content-Type-Options", "nosniff"}};
  if (file.content_type.starts_with("text/html")) {
    headers.push_back({"Content-Security-Policy", page_content_security_policy()});
    headers.push_back({"Cache-Control", "no-cache, no-store, must-revalidate"});
  }
  return headers;
}

}  // namespace tavrelo::webui
