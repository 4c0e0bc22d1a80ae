#include "logging/startup.h"

#include <string>

#include "logging/rotation.h"
#include "utils/version.h"

namespace tavrelo::log {

namespace {

void write_banner(const LoggerCell& cell) {
  const std::string rule(50, '=');
  const std::string title = "Tavrelo Windows App v" + std::string(kVersion) + " Logging Engine Initialized";
  log_line(cell, "INFO", kBannerTarget, rule);
  log_line(cell, "INFO", kBannerTarget, title);
  log_line(cell, "INFO", kBannerTarget, rule);
}

}  // namespace

std::shared_ptr<LogManager> open_file_logging(const std::filesystem::path& logs_dir, LoggerCell& cell) {
  auto logger = std::make_shared<LogManager>(logs_dir);
  rotate_log_files(*logger);
  cell.publish(logger);
  return logger;
}

std::shared_ptr<LogManager> start_file_logging(const std::filesystem::path& logs_dir, LoggerCell& cell) {
  auto logger = open_file_logging(logs_dir, cell);
  write_banner(cell);
  return logger;
}

}  // namespace tavrelo::log
