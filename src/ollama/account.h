#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/known_folders.h"
#include "platform/opener.h"
#include "platform/processes.h"
#include "utils/clock.h"
#include "utils/result.h"

// The link between the model server and the model service's online account: the server tool's
// sign-in key, the service's pages and the API key preference.
namespace tavrelo::ollama {

inline constexpr std::string_view kSignedOut = "SignedOut";

struct AccountDesktop {
  platform::Processes& processes;
  platform::KnownFolders& folders;
  platform::Opener& opener;
  Clock& clock;
  // One environment variable; none when unset.
  std::function<std::optional<std::string>(const std::string& name)> environment;
};

struct OllamaAuthStatus {
  bool has_key = false;
  std::string public_key;
  bool is_signed_in = false;
  bool api_key_configured = false;
};

// The trimmed content of the server tool's public key file; none when it is missing or unreadable.
std::optional<std::string> read_signin_key(platform::KnownFolders& folders);

// COMPUTERNAME, else HOSTNAME, else "TavreloDevice".
std::string device_name(const AccountDesktop& desktop);

// The page that links this device: "/connect?name=…&key=…" with the key's type and material
// (no comment) in unpadded base64, both values form-encoded; "/signin" when there is no key.
std::string signin_address(std::string_view site, std::string_view key_text, std::string_view device);

// Starts the tool's sign-in, then opens and returns the connect (or sign-in) page. Never fails.
std::string trigger_signin(const AccountDesktop& desktop, std::string_view site);
// Forgets the API key and signs the tool out (when there are `processes`). Never fails.
void trigger_signout(platform::Processes* processes);
// "Gagal membuka browser: …" when the browser cannot be opened.
Status open_keys_page(platform::Opener& opener, std::string_view site);
// Without `folders` there is no key file.
OllamaAuthStatus auth_status(platform::KnownFolders* folders);

}  // namespace tavrelo::ollama

#include "utils/json_record.h"

namespace tavrelo::json {

template <>
struct RecordTraits<ollama::OllamaAuthStatus> {
  using R = ollama::OllamaAuthStatus;
  static constexpr std::string_view name = "OllamaAuthStatus";
  static auto fields() {
    return std::make_tuple(field("has_key", &R::has_key), field("public_key", &R::public_key),
                           field("is_signed_in", &R::is_signed_in),
                           field("api_key_configured", &R::api_key_configured));
  }
};

}  // namespace tavrelo::json
