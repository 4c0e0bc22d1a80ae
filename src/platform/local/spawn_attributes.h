#pragma once

#include <spawn.h>

namespace tavrelo::platform::local {

// Owns the attributes of one posix_spawn.
class SpawnAttributes {
 public:
  SpawnAttributes() { ::posix_spawnattr_init(&attributes_); }
  ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  void new_session() { ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSID); }
  // A process group of the child's own, so that a signal to the group reaches what it started.
  void new_process_group() {
    ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETPGROUP);
    ::posix_spawnattr_setpgroup(&attributes_, 0);
  }
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

}  // namespace tavrelo::platform::local
