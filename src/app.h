#pragma once

namespace tavrelo::app {

// Parses the command line and runs the chosen mode; returns the process exit code.
int run(int argc, char** argv);

}  // namespace tavrelo::app
