#include "commands/ai/model_server_desktop.h"

#include "utils/threads/guarded_value.h"

namespace tavrelo::commands {

namespace {

GuardedValue<ModelServerDesktop>& model_server_desktop_slot() {
  static GuardedValue<ModelServerDesktop> slot;
  return slot;
}

}  // namespace

void set_model_server_desktop(ModelServerDesktop desktop) {
  model_server_desktop_slot().set(std::move(desktop));
}

ModelServerDesktop model_server_desktop() {
  return model_server_desktop_slot().get();
}

}  // namespace tavrelo::commands
