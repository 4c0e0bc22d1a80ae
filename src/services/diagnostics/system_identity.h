#pragma once

#include <string_view>

namespace tavrelo::diagnostics {

// The system this build runs on, as the diagnostics and the crash report name it.
std::string_view running_os();
// The processor architecture this build was made for.
std::string_view running_arch();

}  // namespace tavrelo::diagnostics
