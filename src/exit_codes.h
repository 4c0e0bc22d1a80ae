#pragma once

// What the program's modes exit with.
namespace tavrelo::app {

inline constexpr int kFailed = 1;
inline constexpr int kBadUsage = 2;

}  // namespace tavrelo::app
