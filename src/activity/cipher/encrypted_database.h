#pragma once

#include <chrono>
#include <filesystem>

#include "activity/cipher/page_cipher.h"
#include "database/connection.h"
#include "utils/result.h"

namespace tavrelo::activity {

// A connection to a database encrypted page by page (with its journal and log) under one key.
// Temporary tables stay in memory, so nothing leaves the process in the clear. Closing folds the
// log back into the database and empties it.
class EncryptedDatabase {
 public:
  // Opens (creating when missing) the database at `path` and checks that `key` opens it: a wrong
  // key fails with "file is not a database". That first read already waits up to `busy_timeout`
  // for another connection's lock, as every later statement does.
  static Result<EncryptedDatabase> open(const std::filesystem::path& path, const CipherKey& key,
                                        std::chrono::milliseconds busy_timeout = std::chrono::seconds(10));

  EncryptedDatabase(EncryptedDatabase&&) = default;
  EncryptedDatabase& operator=(EncryptedDatabase&&) = default;
  ~EncryptedDatabase();

  database::Connection& connection() { return connection_; }

 private:
  explicit EncryptedDatabase(database::Connection connection) : connection_(std::move(connection)) {}

  database::Connection connection_;
};

}  // namespace tavrelo::activity
