#pragma once

#include <memory>

#include "injection/injector.h"
#include "injection/key_sender.h"
#include "platform/platform.h"
#include "utils/clock.h"

namespace tavrelo::clipboard {

struct PlatformInjectorOptions {
  std::shared_ptr<Clock> clock = process_clock_handle();
  // Times the deferred clipboard restore; `clock` when not given.
  std::shared_ptr<Clock> restore_clock;
};

// The injector that reaches the foreground application through the platform: keys through its
// input injection, pastes through its clipboard. The platform must outlive it; a clipboard
// restore still pending when it goes is done at once.
std::unique_ptr<Injector> make_platform_injector(platform::Platform& platform,
                                                 PlatformInjectorOptions options = {});

}  // namespace tavrelo::clipboard
