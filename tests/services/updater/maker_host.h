#pragma once

#include <gtest/gtest.h>

#include "fakes/fake_update_server.h"
#include "webui/maker_origin.h"

namespace tavrelo::testing {

// The maker's host of this test process. The origin can be set only once, before anything reads
// it, and both the crash and the updater commands read it: every fixture that reaches those
// commands calls this first, so whichever runs first points the origin at the one fake host.
inline fakes::FakeUpdateServer& maker_host() {
  static fakes::FakeUpdateServer server;
  static const bool pointed_at_it = webui::set_maker_origin(server.base_url()).ok();
  EXPECT_TRUE(pointed_at_it);
  return server;
}

}  // namespace tavrelo::testing
