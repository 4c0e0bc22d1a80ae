#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "utils/result.h"

// Monitors, their work areas and scale factors.
namespace tavrelo::platform {

struct Monitor {
  std::string name;
  Rect bounds;     // physical pixels
  Rect work_area;  // bounds less task bars
  double scale_factor = 1.0;
  bool primary = false;
  bool operator==(const Monitor&) const = default;
};

class Screens {
 public:
  virtual ~Screens() = default;

  virtual std::vector<Monitor> monitors() = 0;
  virtual Point cursor_position() = 0;
};

}  // namespace tavrelo::platform
