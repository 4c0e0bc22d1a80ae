#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "utils/json.h"

namespace tavrelo::diagnostics {

// The installation's snapshot for the diagnostics page, the crash report and the bundle.
struct SystemDiagnosticInfo {
  std::string app_version;
  std::string os_info;
  std::string arch;
  std::string log_dir;
  std::uint64_t total_log_files = 0;
  std::uint64_t total_log_bytes = 0;
  std::vector<std::string> available_log_files;
  std::uint64_t db_size_bytes = 0;
  bool db_healthy = true;
  std::uint64_t snippets_count = 0;
  std::uint64_t clipboard_count = 0;
  bool embeddings_ready = false;
  std::string ollama_status;
};

// The fields in declaration order.
Json to_json(const SystemDiagnosticInfo& info);

inline constexpr std::string_view kDatabaseFileName = "tavrelo.db";

// Where the snapshot looks: the logs folder (its parent is the data folder, which holds the
// database file) and the embedding cache's ready flag.
struct DiagnosticSources {
  std::optional<std::filesystem::path> log_dir;  // none before the log manager exists
  bool embeddings_ready = false;
};

// This process's sources: the published logger's folder and the process-wide embedding cache.
DiagnosticSources process_diagnostic_sources();

// Never fails: whatever cannot be read is left 0, false or empty (the database: healthy, no rows).
SystemDiagnosticInfo collect_diagnostic_info(const DiagnosticSources& sources);
SystemDiagnosticInfo collect_diagnostic_info();

}  // namespace tavrelo::diagnostics
