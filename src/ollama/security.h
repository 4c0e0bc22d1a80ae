#pragma once

#include <string>
#include <string_view>

namespace tavrelo::ollama {

// The refused instance-metadata domain suffix of a public cloud platform (25 characters).
inline constexpr std::string_view kCloudMetadataSuffix = ".metadata.google.internal";

// Whether the server address names this machine or a private network: the URL is parsed and its
// host judged as an address (loopback, private and link-local ranges); a host name such as
// "10.evil.example" is never trusted. Logs a warning for every untrusted address.
bool is_ollama_url_trusted(std::string_view url);

// Whether the server address names this machine itself (127.0.0.0/8, ::1 or "localhost"): the
// only servers that may see pictures of the user's screen.
bool is_ollama_url_loopback(std::string_view url);

// The address with any user name and password replaced by "***", for log lines.
std::string redact_url_credentials(std::string_view url);

// Whether the address carries a user name or password ("scheme://user:pass@host"): such an address
// is refused as a setting, since it would keep a password in clear.
bool url_has_credentials(std::string_view url);
inline constexpr std::string_view kModelServerCredentialsRefused =
    "Model server address must not contain a user name or password";

}  // namespace tavrelo::ollama
