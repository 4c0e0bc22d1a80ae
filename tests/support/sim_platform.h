#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/platform.h"
#include "support/temp_dir.h"
#include "utils/clock.h"

namespace tavrelo::testing {

// A simulated desktop whose data and profile folders lie in `folder`; none, and a failed test,
// when it cannot start. Header-only: only the test areas that link the platform include it.
inline std::unique_ptr<platform::Platform> make_sim_platform(const TempDir& folder,
                                                             std::shared_ptr<Clock> clock) {
  platform::PlatformOptions options;
  options.data_dir = folder / "data";
  options.profile_root = folder / "profile";
  options.clock = std::move(clock);
  auto created = platform::make_platform("sim", std::move(options));
  EXPECT_TRUE(created.ok()) << (created.ok() ? "" : created.error_text());
  return created.ok() ? std::move(created).value() : nullptr;
}

}  // namespace tavrelo::testing
