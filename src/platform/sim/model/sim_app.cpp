#include "platform/sim/model/sim_app.h"

namespace tavrelo::platform::sim {

Json InjectedRecord::to_json() const {
  return Json{{"call", call},
              {"vk", record.vk},
              {"scan", record.scan},
              {"up", record.key_up()},
              {"extended", record.extended()},
              {"unicode", record.unicode()}};
}

Json PasteEvent::to_json() const {
  return Json{{"format", format}, {"detail", detail}, {"accepted", accepted}};
}

}  // namespace tavrelo::platform::sim
