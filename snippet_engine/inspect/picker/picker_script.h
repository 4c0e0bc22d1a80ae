#pragma once

#include <string_view>

namespace tavrelo::inspect {

// The element picker's initialization script (picker/picker.js), run in the main frame of every
// document the "inspect-picker" window loads.
std::string_view picker_script();

}  // namespace tavrelo::inspect
