#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "activity/cipher/page_cipher.h"

namespace tavrelo::activity {

// Which of a database's files an open file is: each lays out its page images differently.
enum class CipherFileKind { main_database, rollback_journal, write_ahead_log, plain };

// One file opened through the cipher VFS. SQLite allocates it; `open_cipher_file` constructs it in
// place and its xClose destroys it. The underlying "unix" file lives right after it.
struct CipherFile {
  sqlite3_file base;  // first, so that SQLite's pointer is ours
  CipherFileKind kind = CipherFileKind::plain;
  // The main database: the key and the cipher for the salt its page 1 carries.
  std::optional<CipherKey> key;
  std::shared_ptr<const PageCipher> cipher;
  // A journal or log: the main database it belongs to (closed after it).
  CipherFile* main = nullptr;

  sqlite3_file* real();
  const PageCipher* page_cipher() const { return main ? main->cipher.get() : cipher.get(); }
};

// Bytes SQLite allocates per file: ours plus the underlying VFS's.
int cipher_file_size(const sqlite3_vfs& real_vfs);

// Opens `name` through `real_vfs` into `file`, keyed by `key` when it is a main database (a missing
// key refuses the open) and by its main database when it is a journal or log.
int open_cipher_file(sqlite3_vfs* real_vfs, const char* name, sqlite3_file* file, int flags, int* out_flags,
                     const CipherKey* key);

}  // namespace tavrelo::activity
