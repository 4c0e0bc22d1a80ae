#include "ollama/engine_install.h"

#include <cstdint>
#include <optional>

#include "ollama/installer_file.h"
#include "ollama/server_control.h"
#include "utils/http_client.h"
#include "utils/http_status_text.h"

namespace tavrelo::ollama {

namespace {

constexpr std::string_view kPackageManager = "winget";
constexpr std::string_view kInstallerName = "OllamaSetup.exe";
constexpr std::string_view kDownloadFailed = "Gagal mengunduh OllamaSetup: ";
constexpr std::string_view kReadFailed = "Gagal membaca bytes OllamaSetup: ";
constexpr std::string_view kWriteFailed = "Gagal menulis file installer: ";
constexpr std::string_view kInstallerFailed = "Gagal menjalankan installer Ollama.";
// Far above the real installer, low enough that a broken server cannot fill the disk.
constexpr std::uint64_t kMaxInstallerBytes = 4ULL << 30;

Error failure(std::string_view prefix, std::string_view reason) {
  return Error(std::string(prefix) + std::string(reason));
}

bool installed_by_package_manager(platform::Processes& processes) {
  const auto program = processes.find_program(kPackageManager);
  if (!program) return false;
  const auto exit_code =
      processes.run_and_wait(*program, {"install", "--id", "Ollama.Ollama", "--silent",
                                        "--accept-package-agreements", "--accept-source-agreements"});
  return exit_code.ok() && exit_code.value() == 0;
}

// Streams the installer into a private file; the file is returned only when complete.
Result<InstallerFile> download_installer(platform::KnownFolders& folders, const EngineSources& sources) {
  if (Status allowed = check_download_address(sources.installer_url, sources.allow_loopback_http); !allowed)
    return failure(kDownloadFailed, allowed.error_text());
  auto temp_folder = folders.temp_folder();
  if (!temp_folder) return failure(kWriteFailed, temp_folder.error_text());
  auto file = InstallerFile::create(*temp_folder, kInstallerName);
  if (!file) return failure(kWriteFailed, file.error_text());

  runtime::AbortHandle abort;
  std::uint64_t received = 0;
  bool body_started = false;
  std::optional<Error> stopped;  // why the download was cut short on our side
  http::Request request;
  request.url = sources.installer_url;
  request.connect_timeout = std::chrono::seconds{30};
  request.total_timeout = std::chrono::milliseconds{0};
  request.collect_unsuccessful_body = true;
  request.max_body_bytes = 64 * 1024;  // an error page is read only to be dropped
  request.abort = abort;
  request.on_chunk = [&](std::string_view chunk) {
    body_started = true;
    if (stopped) return;
    received += chunk.size();
    if (received > kMaxInstallerBytes) {
      stopped = failure(kDownloadFailed, "the installer is larger than expected");
    } else if (Status written = file->append(chunk); !written) {
      stopped = failure(kWriteFailed, written.error_text());
    }
    if (stopped) abort.abort();
  };

  auto response = http::send(request);
  if (stopped) return *stopped;
  if (!response) return failure(body_started ? kReadFailed : kDownloadFailed, response.error_text());
  // An error page must never be run as an installer.
  if (response->status < 200 || response->status > 299)
    return failure(kDownloadFailed, "the server answered " + http::describe_status(response->status));
  if (Status closed = file->finish(); !closed) return failure(kWriteFailed, closed.error_text());
  return std::move(file).value();
}

Status install_from_download(const InstallDesktop& desktop, const EngineSources& sources,
                             const InstallProgress& progress) {
  progress("downloading", "Mengunduh installer resmi Ollama...");
  TAVRELO_ASSIGN_OR_RETURN(InstallerFile installer, download_installer(desktop.folders, sources));
  if (Status signed_by = desktop.signatures.verify_publisher(installer.path(), sources.installer_publisher);
      !signed_by)
    return failure(kDownloadFailed,
                   "the installer's signature does not check out: " + signed_by.error_text());
  progress("installing", "Memasang Ollama di sistem...");
  const auto exit_code =
      desktop.processes.run_and_wait(installer.path(), {"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART"});
  if (!exit_code.ok() || exit_code.value() != 0) return Error(std::string(kInstallerFailed));
  return {};
}

}  // namespace

Result<std::string> install_ollama_engine(const InstallDesktop& desktop, const EngineSources& sources,
                                          const InstallProgress& progress) {
  progress("starting", "Memulai instalasi Ollama...");
  progress("installing", "Menjalankan installer Ollama secara otomatis...");
  if (!installed_by_package_manager(desktop.processes))
    TAVRELO_TRY(install_from_download(desktop, sources, progress));
  progress("starting_service", "Menjalankan service Ollama...");
  desktop.clock.sleep_for(std::chrono::seconds{2});
  (void)ensure_ollama_serving(&desktop.processes);
  progress("completed", "Ollama berhasil dipasang dan aktif!");
  return std::string(kInstalled);
}

}  // namespace tavrelo::ollama
