#include "keyboard/expansion_slots.h"

namespace tavrelo::keyboard {

ExpansionSlots& substitutions_in_flight() {
  static ExpansionSlots slots;
  return slots;
}

}  // namespace tavrelo::keyboard
