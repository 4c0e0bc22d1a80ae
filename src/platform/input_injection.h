#pragma once

#include <cstdint>
#include <span>

#include "platform/keys.h"

// Synthetic keyboard input. The records of one call enter the input stream together, in order,
// not interleaved with the user's keys; each passes the low-level hooks with the injected flag
// and then reaches the focused application. The call returns once the records are queued.
namespace tavrelo::platform {

class InputInjection {
 public:
  virtual ~InputInjection() = default;

  // Returns the number of records queued.
  virtual std::uint32_t send_input(std::span<const InputRecord> records) = 0;
  // True where `send_input` returns only once the desktop has taken the records in, ahead of
  // anything asked of it later (a round trip): input then needs no spacing to arrive in order.
  virtual bool confirms_delivery() const { return false; }
};

}  // namespace tavrelo::platform
