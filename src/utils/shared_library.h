#pragma once

#include <string>

#include "utils/result.h"

namespace tavrelo {

// A system library that only some features use, opened at their first use rather than linked to
// the program: every library the program is linked to is mapped and relocated at each start, which
// is most of the time a short run (`--version`, `invoke`) takes. Stays loaded to the end of the
// process, as its functions may still run on other threads.
class SharedLibrary {
 public:
  // The library by its file name ("libcurl.so.4"), found as the loader finds linked ones.
  explicit SharedLibrary(const char* file);

  // Sets `slot` to the library's function `name`; a missing one is kept for status().
  template <typename Function>
  void bind(Function*& slot, const char* name) {
    slot = reinterpret_cast<Function*>(symbol(name));
  }

  // Fails with the loader's words when the library or one of the bound functions was not found.
  Status status() const;

 private:
  void* symbol(const char* name);

  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace tavrelo
