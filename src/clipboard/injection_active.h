#pragma once

#include <atomic>

namespace tavrelo::clipboard {

// Raised for the whole of a text, HTML, image or file injection: the clipboard monitor records
// nothing while it is set, so the program's temporary clipboard content never enters the history.
std::atomic<bool>& injection_active();

// Raises the flag for its lifetime, so that every path out of an injection lowers it.
class InjectionActiveScope {
 public:
  InjectionActiveScope() { injection_active().store(true); }
  ~InjectionActiveScope() { injection_active().store(false); }
  InjectionActiveScope(const InjectionActiveScope&) = delete;
  InjectionActiveScope& operator=(const InjectionActiveScope&) = delete;
};

}  // namespace tavrelo::clipboard
