#pragma once

#include <sqlite3.h>

#include "activity/cipher/page_cipher.h"

namespace tavrelo::activity {

// Registers (once) the SQLite VFS that keeps a database, its rollback journal and its write-ahead
// log encrypted page by page over the "unix" VFS, and returns its name.
const char* cipher_vfs_name();

// The key the next database opened through the cipher VFS on this thread is sealed with. The VFS
// copies it when SQLite opens the main file, so the key never passes through SQL text.
class PendingCipherKey {
 public:
  explicit PendingCipherKey(const CipherKey& key);
  ~PendingCipherKey();
  PendingCipherKey(const PendingCipherKey&) = delete;
  PendingCipherKey& operator=(const PendingCipherKey&) = delete;
};

}  // namespace tavrelo::activity
