#include "injection/raw_text_injection.h"

#include "utils/threads/guarded_value.h"

namespace tavrelo::clipboard {

namespace {

GuardedValue<std::shared_ptr<Injector>>& injector_slot() {
  static GuardedValue<std::shared_ptr<Injector>> slot;
  return slot;
}

}  // namespace

void set_raw_text_injector(std::shared_ptr<Injector> injector) {
  injector_slot().set(std::move(injector));
}

Status insert_raw_text(std::string_view text) {
  const std::shared_ptr<Injector> injector = injector_slot().get();
  if (!injector) return Error(std::string(kNoInjector));
  injector->inject_text(text);
  return {};
}

Status press_raw_key(Key key) {
  const std::shared_ptr<Injector> injector = injector_slot().get();
  if (!injector) return Error(std::string(kNoInjector));
  injector->press_key(key);
  return {};
}

Status insert_file_drop(std::string_view path) {
  const std::shared_ptr<Injector> injector = injector_slot().get();
  if (!injector) return Error(std::string(kNoInjector));
  injector->inject_file(path);
  return {};
}

}  // namespace tavrelo::clipboard
