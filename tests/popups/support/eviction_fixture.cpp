#include "popups/support/eviction_fixture.h"

#include <chrono>
#include <fstream>
#include <future>

#include "popups/diagnostics.h"
#include "support/runtime_steps.h"

namespace tavrelo::magic_menu::tests {

using namespace std::chrono_literals;

EvictionFixture::EvictionFixture() {
  set_diagnostics_folder(temp_ / "data");
}

EvictionFixture::~EvictionFixture() {
  set_diagnostics_folder(std::nullopt);
}

void EvictionFixture::create_hidden(const std::string& label) {
  host::WindowOptions options;
  options.label = label;
  options.visible = false;
  options.focus = false;
  ASSERT_TRUE(windows_.create(options).ok()) << label;
}

void EvictionFixture::show(const std::string& label) {
  ASSERT_TRUE(windows_.show(label).ok());
  ASSERT_TRUE(windows_.set_focus(label).ok());
}

void EvictionFixture::advance(Clock::Duration by) { tavrelo::testing::advance_and_run_due(*clock_, runtime_, by); }

void EvictionFixture::expire(Clock::Duration by) {
  advance(by);
  run_main();
}

std::vector<std::string> EvictionFixture::diagnostic_lines() const {
  std::vector<std::string> lines;
  std::ifstream file(temp_ / "data" / kDiagnosticsFileName);
  for (std::string line; std::getline(file, line);) {
    const auto category = line.find("] [");
    lines.push_back(category == std::string::npos ? line : line.substr(category + 2));
  }
  return lines;
}

EvictionSafetyReport EvictionFixture::safe_report(std::uint64_t generation, std::uint64_t revision) {
  return {generation, revision, true, false, false, false, true};
}

}  // namespace tavrelo::magic_menu::tests
