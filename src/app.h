#pragma once

// Room src: the program: entry, modes, start-up order. Includes only lower rooms (docs/ARCHITECTURE.md).

namespace tavrelo::app {

// Parses the command line and runs the chosen mode; returns the process exit code:
// 0 success, 1 the command or start-up failed, 2 bad usage.
int run(int argc, char** argv);

}  // namespace tavrelo::app
