#include "setup/startup/webview_environment.h"

#include <chrono>
#include <cstdlib>
#include <system_error>

#include "database/early_preferences.h"
#include "setup/startup/app_version_sync.h"

namespace tavrelo::setup {

namespace {
constexpr std::chrono::milliseconds kWebViewBusyTimeout{10'000};
constexpr const char* kDisableGpu = "WEBVIEW2_DISABLE_GPU";
}  // namespace

// Called before the web view or any thread that reads the environment starts.
void set_webview_environment() {
  ::setenv("WEBVIEW2_DEFAULT_BACKGROUND_COLOR", "00000000", 1);
  ::setenv("WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS",
           "--disable-background-timer-throttling --disable-renderer-backgrounding", 1);
}

void apply_hardware_acceleration(const std::filesystem::path& database_path) {
  auto stored = database::read_early_preference(database_path, "hardware_acceleration", kWebViewBusyTimeout);
  if (!stored) return;
  if (*stored == std::optional<std::string>("false"))
    ::setenv(kDisableGpu, "1", 1);
  else
    ::unsetenv(kDisableGpu);
}

bool gpu_rendering_allowed() {
  return std::getenv(kDisableGpu) == nullptr;
}

std::filesystem::path webview_cache_folder(const std::filesystem::path& local_app_data) {
  return local_app_data / kBundleIdentifier / "EBWebView" / "Default" / "Cache";
}

bool sync_version_and_webview_cache(const std::filesystem::path& database_path,
                                    const std::optional<std::filesystem::path>& local_app_data) {
  if (!sync_app_version(database_path)) return false;
  if (!local_app_data) return false;
  std::error_code ignored;
  std::filesystem::remove_all(webview_cache_folder(*local_app_data), ignored);
  return true;
}

}  // namespace tavrelo::setup
