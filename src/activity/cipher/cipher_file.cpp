#include "activity/cipher/cipher_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "utils/random.h"

namespace tavrelo::activity {
namespace {

constexpr sqlite3_int64 page_size = PageCipher::page_size;
constexpr sqlite3_int64 wal_header_size = 32;
constexpr sqlite3_int64 wal_frame_header_size = 24;
constexpr sqlite3_int64 wal_frame_size = wal_frame_header_size + page_size;
constexpr std::size_t real_file_offset =
    (sizeof(CipherFile) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
// SQLite's page header keeps the reserved bytes per page at offset 20 and the page size at 16.
constexpr std::size_t header_reserve_offset = 20;
constexpr std::size_t header_page_size_offset = 16;

using Page = std::array<std::uint8_t, PageCipher::page_size>;

CipherFile& self(sqlite3_file* file) {
  return *reinterpret_cast<CipherFile*>(file);
}

// A page image inside a file: where it starts and the database page it holds.
struct PageSlot {
  sqlite3_int64 offset;
  std::uint32_t page_number;
};

std::uint32_t big_endian(const std::uint8_t* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

// The page number stored in the four bytes at `offset` (a journal record's or a log frame's head).
std::optional<std::uint32_t> read_page_number(sqlite3_file* real, sqlite3_int64 offset) {
  std::uint8_t bytes[4] = {};
  if (real->pMethods->xRead(real, bytes, 4, offset) != SQLITE_OK) return std::nullopt;
  return big_endian(bytes);
}

// The page image whose bytes include `offset`, if any. A journal's images are only ever read and
// written whole, right after their record's page number (at offsets 4 past a multiple of 8, where
// no journal header can start).
std::optional<PageSlot> slot_at(CipherFile& file, sqlite3_int64 offset, int amount) {
  switch (file.kind) {
    case CipherFileKind::main_database:
      return PageSlot{offset - offset % page_size, static_cast<std::uint32_t>(offset / page_size + 1)};
    case CipherFileKind::write_ahead_log: {
      if (offset < wal_header_size) return std::nullopt;
      const sqlite3_int64 frame =
          wal_header_size + (offset - wal_header_size) / wal_frame_size * wal_frame_size;
      if (offset < frame + wal_frame_header_size) return std::nullopt;
      // A frame whose head cannot be read still is a page image: it opens under no page number.
      return PageSlot{frame + wal_frame_header_size, read_page_number(file.real(), frame).value_or(0)};
    }
    case CipherFileKind::rollback_journal: {
      if (amount != page_size || offset % 8 != 4) return std::nullopt;
      return PageSlot{offset, read_page_number(file.real(), offset - 4).value_or(0)};
    }
    case CipherFileKind::plain:
      return std::nullopt;
  }
  return std::nullopt;
}

// Where the raw bytes from `offset` stop being plain: the next page image in a log.
sqlite3_int64 plain_run_end(const CipherFile& file, sqlite3_int64 offset, sqlite3_int64 end) {
  if (file.kind != CipherFileKind::write_ahead_log) return end;
  if (offset < wal_header_size) return std::min(end, wal_header_size + wal_frame_header_size);
  const sqlite3_int64 frame = wal_header_size + (offset - wal_header_size) / wal_frame_size * wal_frame_size;
  return std::min(end, frame + wal_frame_header_size);
}

bool all_zero(const Page& page) {
  return std::all_of(page.begin(), page.end(), [](std::uint8_t byte) { return byte == 0; });
}

// A database whose first writer chose another salt than this connection: follow the file.
void adopt_salt(CipherFile& main, const Page& sealed) {
  PageCipher::Salt salt{};
  std::copy_n(sealed.begin(), salt.size(), salt.begin());
  if (main.cipher->salt() != salt) main.cipher = std::make_shared<const PageCipher>(*main.key, salt);
}

// Reads and opens one page image. A page never written (beyond the end, or zeroed) reads as
// zeros; a page that does not open under the key is an error, never its bytes.
int read_page(CipherFile& file, const PageSlot& slot, Page& plain, bool& short_read) {
  Page sealed{};
  const int code = file.real()->pMethods->xRead(file.real(), sealed.data(), page_size, slot.offset);
  if (code != SQLITE_OK && code != SQLITE_IOERR_SHORT_READ) return code;
  if (code == SQLITE_IOERR_SHORT_READ) short_read = true;
  if (all_zero(sealed)) {
    plain.fill(0);
    return SQLITE_OK;
  }
  if (file.kind == CipherFileKind::main_database && slot.page_number == 1) adopt_salt(file, sealed);
  if (file.page_cipher()->decrypt(slot.page_number, sealed, plain)) return SQLITE_OK;
  return slot.page_number == 1 && file.kind == CipherFileKind::main_database ? SQLITE_NOTADB
                                                                             : SQLITE_IOERR_READ;
}

int cipher_read(sqlite3_file* handle, void* buffer, int amount, sqlite3_int64 offset) {
  CipherFile& file = self(handle);
  if (file.kind == CipherFileKind::plain)
    return file.real()->pMethods->xRead(file.real(), buffer, amount, offset);
  auto* out = static_cast<std::uint8_t*>(buffer);
  const sqlite3_int64 end = offset + amount;
  bool short_read = false;
  for (sqlite3_int64 position = offset; position < end;) {
    const auto slot = slot_at(file, position, static_cast<int>(end - position));
    if (!slot) {
      const sqlite3_int64 run_end = plain_run_end(file, position, end);
      const int code = file.real()->pMethods->xRead(file.real(), out + (position - offset),
                                                    static_cast<int>(run_end - position), position);
      if (code == SQLITE_IOERR_SHORT_READ)
        short_read = true;
      else if (code != SQLITE_OK)
        return code;
      position = run_end;
      continue;
    }
    Page plain{};
    if (const int code = read_page(file, *slot, plain, short_read); code != SQLITE_OK) return code;
    const sqlite3_int64 copy_end = std::min(end, slot->offset + page_size);
    std::memcpy(out + (position - offset), plain.data() + (position - slot->offset), copy_end - position);
    position = copy_end;
  }
  return short_read ? SQLITE_IOERR_SHORT_READ : SQLITE_OK;
}

// Page 1 must leave room for the IV and HMAC, or sealing would overwrite content.
bool has_cipher_layout(const std::uint8_t* page_one) {
  return page_one[header_reserve_offset] == PageCipher::reserve_size &&
         (page_one[header_page_size_offset] << 8 | page_one[header_page_size_offset + 1]) == page_size;
}

int cipher_write(sqlite3_file* handle, const void* buffer, int amount, sqlite3_int64 offset) {
  CipherFile& file = self(handle);
  sqlite3_file* real = file.real();
  const auto slot = slot_at(file, offset, amount);
  if (!slot) {
    const bool touches_page =
        file.kind != CipherFileKind::plain && plain_run_end(file, offset, offset + amount) < offset + amount;
    if (touches_page) return SQLITE_IOERR_WRITE;
    return real->pMethods->xWrite(real, buffer, amount, offset);
  }
  const auto* in = static_cast<const std::uint8_t*>(buffer);
  if (slot->offset != offset || amount % page_size != 0 ||
      (file.kind != CipherFileKind::main_database && amount != page_size)) {
    return SQLITE_IOERR_WRITE;
  }
  for (sqlite3_int64 done = 0; done < amount; done += page_size) {
    const std::uint32_t page_number = slot->page_number + static_cast<std::uint32_t>(done / page_size);
    if (page_number == 1 && !has_cipher_layout(in + done)) return SQLITE_IOERR_WRITE;
    Page sealed{};
    if (!file.page_cipher()->encrypt(page_number, {in + done, PageCipher::page_size}, sealed)) {
      return SQLITE_IOERR_WRITE;
    }
    if (const int code = real->pMethods->xWrite(real, sealed.data(), page_size, offset + done);
        code != SQLITE_OK) {
      return code;
    }
  }
  return SQLITE_OK;
}

int cipher_close(sqlite3_file* handle) {
  CipherFile& file = self(handle);
  sqlite3_file* real = file.real();
  const int code = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
  file.~CipherFile();
  return code;
}

int cipher_truncate(sqlite3_file* f, sqlite3_int64 size) {
  return self(f).real()->pMethods->xTruncate(self(f).real(), size);
}
int cipher_sync(sqlite3_file* f, int flags) {
  return self(f).real()->pMethods->xSync(self(f).real(), flags);
}
int cipher_file_size_of(sqlite3_file* f, sqlite3_int64* size) {
  return self(f).real()->pMethods->xFileSize(self(f).real(), size);
}
int cipher_lock(sqlite3_file* f, int level) {
  return self(f).real()->pMethods->xLock(self(f).real(), level);
}
int cipher_unlock(sqlite3_file* f, int level) {
  return self(f).real()->pMethods->xUnlock(self(f).real(), level);
}
int cipher_check_reserved_lock(sqlite3_file* f, int* out) {
  return self(f).real()->pMethods->xCheckReservedLock(self(f).real(), out);
}
int cipher_file_control(sqlite3_file* f, int op, void* arg) {
  return self(f).real()->pMethods->xFileControl(self(f).real(), op, arg);
}
int cipher_sector_size(sqlite3_file* f) {
  return self(f).real()->pMethods->xSectorSize(self(f).real());
}
int cipher_device_characteristics(sqlite3_file* f) {
  // Page images are rewritten whole by us, so no atomic batch may skip the journal.
  return self(f).real()->pMethods->xDeviceCharacteristics(self(f).real()) & ~SQLITE_IOCAP_BATCH_ATOMIC;
}
int cipher_shm_map(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return self(f).real()->pMethods->xShmMap(self(f).real(), region, size, extend, out);
}
int cipher_shm_lock(sqlite3_file* f, int offset, int count, int flags) {
  return self(f).real()->pMethods->xShmLock(self(f).real(), offset, count, flags);
}
void cipher_shm_barrier(sqlite3_file* f) {
  self(f).real()->pMethods->xShmBarrier(self(f).real());
}
int cipher_shm_unmap(sqlite3_file* f, int delete_flag) {
  return self(f).real()->pMethods->xShmUnmap(self(f).real(), delete_flag);
}

// Version 2: shared memory for the log, but no memory-mapped reads that would bypass xRead.
const sqlite3_io_methods cipher_io_methods = {
    2,
    cipher_close,
    cipher_read,
    cipher_write,
    cipher_truncate,
    cipher_sync,
    cipher_file_size_of,
    cipher_lock,
    cipher_unlock,
    cipher_check_reserved_lock,
    cipher_file_control,
    cipher_sector_size,
    cipher_device_characteristics,
    cipher_shm_map,
    cipher_shm_lock,
    cipher_shm_barrier,
    cipher_shm_unmap,
    nullptr,
    nullptr,
};

CipherFileKind kind_of(int flags) {
  if (flags & SQLITE_OPEN_MAIN_DB) return CipherFileKind::main_database;
  if (flags & SQLITE_OPEN_MAIN_JOURNAL) return CipherFileKind::rollback_journal;
  if (flags & SQLITE_OPEN_WAL) return CipherFileKind::write_ahead_log;
  return CipherFileKind::plain;
}

// The salt a database file carries, or a fresh one for a file still empty.
PageCipher::Salt salt_of(sqlite3_file* real) {
  PageCipher::Salt salt{};
  if (real->pMethods->xRead(real, salt.data(), static_cast<int>(salt.size()), 0) != SQLITE_OK) {
    fill_secure_random(salt);
  }
  return salt;
}

}  // namespace

sqlite3_file* CipherFile::real() {
  return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(this) + real_file_offset);
}

int cipher_file_size(const sqlite3_vfs& real_vfs) {
  return static_cast<int>(real_file_offset) + real_vfs.szOsFile;
}

int open_cipher_file(sqlite3_vfs* real_vfs, const char* name, sqlite3_file* handle, int flags, int* out_flags,
                     const CipherKey* key) {
  handle->pMethods = nullptr;
  CipherFileKind kind = name ? kind_of(flags) : CipherFileKind::plain;
  CipherFile* main = nullptr;
  if (kind == CipherFileKind::rollback_journal || kind == CipherFileKind::write_ahead_log) {
    sqlite3_file* owner = sqlite3_database_file_object(name);
    if (!owner || owner->pMethods != &cipher_io_methods) return SQLITE_CANTOPEN;
    main = &self(owner);
  }
  if (kind == CipherFileKind::main_database && !key) return SQLITE_CANTOPEN;

  auto* file = new (handle) CipherFile{};
  file->kind = kind;
  file->main = main;
  sqlite3_file* real = file->real();
  std::memset(real, 0, real_vfs->szOsFile);
  const int code = real_vfs->xOpen(real_vfs, name, real, flags, out_flags);
  if (code != SQLITE_OK) {
    if (real->pMethods) real->pMethods->xClose(real);
    file->~CipherFile();
    handle->pMethods = nullptr;
    return code;
  }
  if (kind == CipherFileKind::main_database) {
    file->key.emplace(*key);
    file->cipher = std::make_shared<const PageCipher>(*key, salt_of(real));
  }
  file->base.pMethods = &cipher_io_methods;
  return SQLITE_OK;
}

}  // namespace tavrelo::activity
