#include "app/x11/desktop_x11_fixture.h"

namespace tavrelo::testing {

void DesktopX11Test::start_on_desktop(BoxKind kind,
                                      const std::vector<std::pair<std::string, std::string>>& snippets) {
  box_kind_ = kind;
  X11ProgramTest::SetUp();
  if (IsSkipped() || HasFatalFailure()) return;
  for (const auto& [keyword, text] : snippets) add_snippet(keyword, text);
  ASSERT_TRUE(start_program());
  typer_ = std::make_unique<XTestTyper>();
  ASSERT_TRUE(typer_->ok());
}

void DesktopX11Test::TearDown() {
  // Its connection goes before the server does.
  typer_.reset();
  X11ProgramTest::TearDown();
}

}  // namespace tavrelo::testing
