#include "services/diagnostics/diagnostic_info.h"

#include <system_error>

#include "logging/logger_cell.h"
#include "services/diagnostics/database_health.h"
#include "services/diagnostics/log_file_census.h"
#include "services/diagnostics/model_server_status.h"
#include "services/diagnostics/system_identity.h"
#include "embeddings/vector_cache.h"
#include "utils/version.h"

namespace tavrelo::diagnostics {

namespace {

namespace fs = std::filesystem;

std::uint64_t file_size_or_zero(const fs::path& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  return error ? 0 : static_cast<std::uint64_t>(size);
}

}  // namespace

Json to_json(const SystemDiagnosticInfo& info) {
  Json object = Json::object();
  object["app_version"] = info.app_version;
  object["os_info"] = info.os_info;
  object["arch"] = info.arch;
  object["log_dir"] = info.log_dir;
  object["total_log_files"] = info.total_log_files;
  object["total_log_bytes"] = info.total_log_bytes;
  object["available_log_files"] = info.available_log_files;
  object["db_size_bytes"] = info.db_size_bytes;
  object["db_healthy"] = info.db_healthy;
  object["snippets_count"] = info.snippets_count;
  object["clipboard_count"] = info.clipboard_count;
  object["embeddings_ready"] = info.embeddings_ready;
  object["ollama_status"] = info.ollama_status;
  return object;
}

DiagnosticSources process_diagnostic_sources() {
  DiagnosticSources sources;
  if (const log::LogManager* logger = log::LOGGER->get()) sources.log_dir = logger->log_dir();
  sources.embeddings_ready = embeddings::embedding_cache().ready();
  return sources;
}

SystemDiagnosticInfo collect_diagnostic_info(const DiagnosticSources& sources) {
  SystemDiagnosticInfo info;
  info.app_version = std::string(kVersion);
  info.os_info = std::string(running_os());
  info.arch = std::string(running_arch());
  if (sources.log_dir) {
    info.log_dir = sources.log_dir->string();
    LogFileCensus census = count_log_files(*sources.log_dir);
    info.total_log_files = census.files;
    info.total_log_bytes = census.bytes;
    info.available_log_files = std::move(census.names);
    info.db_size_bytes = file_size_or_zero(sources.log_dir->parent_path() / kDatabaseFileName);
  }
  const DatabaseHealth health = check_shared_database();
  info.db_healthy = health.healthy;
  info.snippets_count = health.snippets;
  info.clipboard_count = health.clipboard;
  info.embeddings_ready = sources.embeddings_ready;
  info.ollama_status = stored_model_server_status();
  return info;
}

SystemDiagnosticInfo collect_diagnostic_info() {
  return collect_diagnostic_info(process_diagnostic_sources());
}

}  // namespace tavrelo::diagnostics
