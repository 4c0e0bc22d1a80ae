#pragma once

#include "utils/result.h"
#include "utils/unique_fd.h"

namespace tavrelo::host {

// An event descriptor that wakes threads waiting in poll(). Once raised it stays readable until
// cleared, so a waiter that comes late still sees it.
class EventFd {
 public:
  static Result<EventFd> create();

  int fd() const { return fd_.get(); }
  void raise() const;
  void clear() const;
  bool raised() const;

 private:
  explicit EventFd(UniqueFd fd) : fd_(std::move(fd)) {}

  UniqueFd fd_;
};

}  // namespace tavrelo::host
