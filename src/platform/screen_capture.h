#pragma once

#include "platform/types.h"
#include "utils/result.h"

namespace tavrelo::platform {

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;

  // A picture of the primary monitor at its physical size.
  virtual Result<RgbaImage> capture_primary() = 0;
};

}  // namespace tavrelo::platform
