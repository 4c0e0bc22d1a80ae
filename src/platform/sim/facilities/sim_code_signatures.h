#pragma once

#include "platform/code_signatures.h"
#include "platform/sim/model/desktop_core.h"

namespace tavrelo::platform::sim {

// A file is signed when a test registered its exact content (SimDesktop::register_signed_program).
class SimCodeSignatures final : public CodeSignatures {
 public:
  explicit SimCodeSignatures(DesktopCore& core) : core_(core) {}

  Status verify_publisher(const std::filesystem::path& file, std::string_view publisher) override;

 private:
  DesktopCore& core_;
};

}  // namespace tavrelo::platform::sim
