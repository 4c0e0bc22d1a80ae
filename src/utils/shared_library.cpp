#include "utils/shared_library.h"

#include <dlfcn.h>

namespace tavrelo {

namespace {

std::string loader_error() {
  const char* text = dlerror();
  return text ? text : "unknown error";
}

}  // namespace

SharedLibrary::SharedLibrary(const char* file) {
  // Lazily bound: only the functions a feature calls are ever looked up. Local, so that its
  // names never stand in for another library's.
  handle_ = dlopen(file, RTLD_LAZY | RTLD_LOCAL);
  if (!handle_) error_ = loader_error();
}

void* SharedLibrary::symbol(const char* name) {
  if (!handle_) return nullptr;
  void* found = dlsym(handle_, name);
  if (!found && error_.empty()) error_ = loader_error();
  return found;
}

Status SharedLibrary::status() const {
  if (!error_.empty()) return Error(error_);
  return {};
}

}  // namespace tavrelo
