#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::commands {
class Router;
}
namespace tavrelo::host {
class Host;
}
namespace tavrelo::platform::sim {
class SimDesktop;
}

namespace tavrelo::app {

using SimActions = std::map<std::string, std::function<Status(std::string_view rest)>, std::less<>>;

// The script lines that reach the program itself:
//   shortcut CHORD        the user presses and releases a global shortcut; a chord the program
//                         has not registered reaches the application in front like `key`; the
//                         next line runs once the program's reaction on its main thread ran
//   invoke COMMAND [JSON] a command as the main window calls it; its failure stops the script
//   close LABEL           the user closes the program's window (Alt+F4)
SimActions sim_program_actions(host::Host& host, commands::Router& router,
                               platform::sim::SimDesktop& desktop);

}  // namespace tavrelo::app
