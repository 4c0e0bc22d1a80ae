#include "app.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "utils/version.h"

namespace tavrelo::app {

int run(int argc, char** argv) {
  CLI::App cli{"Tavrelo: text expander and snippet manager"};
  cli.set_version_flag("--version", std::string(kVersion));
  CLI11_PARSE(cli, argc, argv);
  return 0;
}

}  // namespace tavrelo::app
