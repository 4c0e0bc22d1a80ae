#include "services/updater/release_manifest.h"

#include <chrono>

#include "utils/http_client.h"
#include "utils/json.h"

namespace tavrelo::updater {

namespace {

constexpr std::chrono::seconds kManifestTimeout{30};
// A manifest is a few hundred bytes; anything near this is not one.
constexpr std::size_t kMaxManifestBytes = 1 << 20;

std::string text_member(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

Result<OfferedRelease> parse_release_manifest(std::string_view json, std::string_view platform_key) {
  const Json manifest = Json::parse(json, nullptr, false);
  if (manifest.is_discarded() || !manifest.is_object())
    return Error("Invalid release manifest: not a JSON object");
  OfferedRelease release;
  release.version = text_member(manifest, "version");
  if (release.version.empty()) return Error("Invalid release manifest: no version");
  release.notes = text_member(manifest, "notes");
  release.pub_date = text_member(manifest, "pub_date");

  const Json* package = &manifest;
  if (const auto platforms = manifest.find("platforms");
      platforms != manifest.end() && platforms->is_object()) {
    if (const auto entry = platforms->find(std::string(platform_key));
        entry != platforms->end() && entry->is_object())
      package = &*entry;
  }
  release.url = text_member(*package, "url");
  release.signature = text_member(*package, "signature");
  if (release.url.empty() || release.signature.empty())
    return Error("The release manifest offers no package for " + std::string(platform_key));
  return release;
}

Result<std::optional<OfferedRelease>> check_for_release(const std::string& endpoint) {
  http::Request request;
  request.url = endpoint;
  request.headers.push_back({"Accept", "application/json"});
  request.total_timeout = kManifestTimeout;
  request.max_body_bytes = kMaxManifestBytes;
  TAVRELO_ASSIGN_OR_RETURN(const http::Response response, http::send(request));
  if (response.status == 204) return std::optional<OfferedRelease>();
  if (response.status < 200 || response.status > 299)
    return Error("Could not fetch the release manifest: status " + std::to_string(response.status));
  TAVRELO_ASSIGN_OR_RETURN(OfferedRelease release, parse_release_manifest(response.body));
  return std::optional<OfferedRelease>(std::move(release));
}

}  // namespace tavrelo::updater
