#pragma once

#include <string>
#include <string_view>

#include "utils/result.h"

// Where the model server and its models come from. Build settings with https defaults; the
// program may replace them at start-up, and tests point them at loopback fakes.
namespace tavrelo::ollama {

inline constexpr std::string_view kDefaultServiceSite = "https://ollama.com";
inline constexpr std::string_view kDefaultInstallerUrl = "https://ollama.com/download/OllamaSetup.exe";
inline constexpr std::string_view kDefaultInstallerPublisher = "Ollama Inc.";
// The hub prefix the model server accepts for hub downloads.
inline constexpr std::string_view kDefaultModelHubPrefix = "hf.co";

struct EngineSources {
  std::string service_site{kDefaultServiceSite};  // account pages: "/connect", "/signin", "/settings/keys"
  std::string installer_url{kDefaultInstallerUrl};
  std::string installer_publisher{
      kDefaultInstallerPublisher};  // whose code signature the installer must carry
  std::string model_hub_prefix{kDefaultModelHubPrefix};
  // Installer downloads over plain http to a loopback address; only tests turn it on.
  bool allow_loopback_http = false;
};

EngineSources engine_sources();
// Refused when an address is not https (or loopback http where allowed) or the publisher is blank.
Status set_engine_sources(EngineSources sources);

// `url` may carry an installer: https, or http to 127.0.0.0/8 when `allow_loopback_http`.
Status check_download_address(std::string_view url, bool allow_loopback_http);

}  // namespace tavrelo::ollama
