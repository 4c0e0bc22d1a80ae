#pragma once

#include "platform/input_injection.h"
#include "platform/sim/model/input_pipeline.h"

namespace tavrelo::platform::sim {

class SimInjection final : public InputInjection {
 public:
  SimInjection(DesktopCore& core, InputPipeline& pipeline) : core_(core), pipeline_(pipeline) {}

  std::uint32_t send_input(std::span<const InputRecord> records) override;

 private:
  DesktopCore& core_;
  InputPipeline& pipeline_;
};

}  // namespace tavrelo::platform::sim
