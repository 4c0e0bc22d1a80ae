#pragma once

#include <utility>

namespace tavrelo::log {

// Holds a T that is constructed with the holder and never destroyed, so a process-wide object stays
// usable by threads that still run while the process exits. Constant-initialisable when T is.
template <typename T>
class Immortal {
 public:
  template <typename... Args>
  constexpr explicit Immortal(Args&&... args) : value_(std::forward<Args>(args)...) {}
  ~Immortal() {}  // deliberately leaves value_ alive
  Immortal(const Immortal&) = delete;
  Immortal& operator=(const Immortal&) = delete;

  T& operator*() { return value_; }
  T* operator->() { return &value_; }

 private:
  union {
    T value_;
  };
};

}  // namespace tavrelo::log
