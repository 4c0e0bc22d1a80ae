#pragma once

#include <filesystem>

#include "activity/cipher/encrypted_database.h"
#include "activity/store/activity_key.h"
#include "utils/result.h"

namespace tavrelo::activity {

// The folder "activity" in the program's data folder, created when missing
// ("ACTIVITY_DATA_DIR_MISSING" without a data folder, "ACTIVITY_DATA_DIR_CREATE_FAILED").
Result<std::filesystem::path> activity_folder(const std::filesystem::path& data_dir);
// "activity.db" in that folder.
Result<std::filesystem::path> activity_db_path(const std::filesystem::path& data_dir);

// Nothing, or "ACTIVITY_DB_DECRYPTION_FAILED" when the key does not open the database.
Status verify_activity_db_key(database::Connection& connection);

// A connection of the caller's own, keyed, in WAL mode, with the schema brought up to date. Error
// codes: "FAILED_TO_OPEN_ACTIVITY_DB", "ACTIVITY_DB_DECRYPTION_FAILED" and those of the schema.
Result<EncryptedDatabase> open_activity_db(const std::filesystem::path& path, const ActivityKey& key);

}  // namespace tavrelo::activity
