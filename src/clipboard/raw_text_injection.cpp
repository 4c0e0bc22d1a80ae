#include "clipboard/raw_text_injection.h"

#include <mutex>

namespace tavrelo::clipboard {

namespace {

struct InjectorSlot {
  std::mutex mutex;
  std::shared_ptr<Injector> injector;
};

InjectorSlot& injector_slot() {
  static InjectorSlot slot;
  return slot;
}

}  // namespace

void set_raw_text_injector(std::shared_ptr<Injector> injector) {
  auto& slot = injector_slot();
  std::lock_guard guard(slot.mutex);
  slot.injector = std::move(injector);
}

Status insert_raw_text(std::string_view text) {
  std::shared_ptr<Injector> injector;
  {
    auto& slot = injector_slot();
    std::lock_guard guard(slot.mutex);
    injector = slot.injector;
  }
  if (!injector) return Error(std::string(kNoInjector));
  injector->inject_text(text);
  return {};
}

}  // namespace tavrelo::clipboard
