#include "platform/platform.h"

#include "platform/sim/sim_platform.h"
#include "platform/x11/x11_desktop.h"

namespace tavrelo::platform {

Result<std::unique_ptr<Platform>> make_platform(std::string_view backend, PlatformOptions options) {
  if (backend == "sim") return sim::SimPlatform::create(std::move(options));
  if (backend == "x11") return x11::make_x11_platform(std::move(options));
  return Error("Unknown desktop backend: " + std::string(backend));
}

}  // namespace tavrelo::platform
