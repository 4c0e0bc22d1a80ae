#pragma once

#include <fstream>
#include <string>

#include "commands/system/crash_commands.h"
#include "database/preference_store.h"
#include "database/storage_init.h"
#include "services/crash/crash_entry.h"
#include "services/updater/maker_host.h"
#include "support/commands_on_storage.h"

namespace tavrelo::crash::tests {

// A started storage (for the consent and the device id), its data folder, the crash commands and
// a manual process clock.
class CrashStorageTest : public tavrelo::testing::CommandsOnStorageTest {
 protected:
  CrashStorageTest() : CommandsOnStorageTest(commands::register_crash_commands) {
    tavrelo::testing::maker_host();
    EXPECT_TRUE(database::initialize_storage(data_dir_).database_ready);
  }

  std::filesystem::path log_path() const { return data_dir_ / "crash.log"; }
  std::filesystem::path hash_path() const { return data_dir_ / "crash.log.uploaded_hash"; }

  void write_file(const std::filesystem::path& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string read_file(const std::filesystem::path& path) const {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
  void write_crash(const std::string& message) const {
    write_file(log_path(), format_crash_entry("2026-01-01 00:00:00.000", {message, std::nullopt, "f0"}));
  }
  void consent(const std::string& stored) const {
    EXPECT_TRUE(database::write_preference("crash_reporting_enabled", stored).ok());
  }
};

}  // namespace tavrelo::crash::tests
