#pragma once

#include <string_view>

namespace tavrelo {

// Names the calling thread for debuggers and crash reports (cut to the system's 15 bytes).
void name_current_thread(std::string_view name);

}  // namespace tavrelo
