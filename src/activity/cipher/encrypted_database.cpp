#include "activity/cipher/encrypted_database.h"

#include "activity/cipher/cipher_vfs.h"

namespace tavrelo::activity {

Result<EncryptedDatabase> EncryptedDatabase::open(const std::filesystem::path& path, const CipherKey& key,
                                                  std::chrono::milliseconds busy_timeout) {
  auto connection = [&] {
    const PendingCipherKey pending(key);
    return database::Connection::open(path.string(), database::Connection::Serialisation::by_sqlite,
                                      cipher_vfs_name());
  }();
  if (!connection) return connection.error();
  TAVRELO_TRY(connection->set_busy_timeout(busy_timeout));
  // Room for each page's IV and HMAC; SQLite applies it only to a database not yet written.
  int reserve = static_cast<int>(PageCipher::reserve_size);
  sqlite3_file_control(connection->handle(), "main", SQLITE_FCNTL_RESERVE_BYTES, &reserve);
  TAVRELO_TRY(connection->execute("PRAGMA temp_store=MEMORY; SELECT count(*) FROM sqlite_master;"));
  return EncryptedDatabase(std::move(*connection));
}

EncryptedDatabase::~EncryptedDatabase() {
  if (connection_.handle()) (void)connection_.execute("PRAGMA wal_checkpoint(TRUNCATE);");
}

}  // namespace tavrelo::activity
