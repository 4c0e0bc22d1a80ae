#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/x11/x11_program_fixture.h"
#include "support/xtest_typer.h"

namespace tavrelo::testing {

// The program and a box of one kind on a desktop with a window manager, snippets added before it
// starts, and keys typed through XTEST as a person types.
class DesktopX11Test : public X11ProgramTest {
 protected:
  DesktopX11Test() { with_window_manager_ = true; }

  // Snippets as (keyword, text).
  void start_on_desktop(BoxKind kind, const std::vector<std::pair<std::string, std::string>>& snippets);
  void TearDown() override;

  std::unique_ptr<XTestTyper> typer_;
};

}  // namespace tavrelo::testing
