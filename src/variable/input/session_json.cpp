#include "variable/input/session_json.h"

namespace tavrelo::variable {

Json pending_session_json(const PendingInputSession& session) {
  Json labels = Json::array();
  for (const auto& field : session.fields)
    labels.push_back({{"label", field.label},
                      {"placeholder", nullptr},
                      {"default_value", field.default_value ? Json(*field.default_value) : Json(nullptr)}});
  return {{"session_id", session.session_id}, {"labels", std::move(labels)}};
}

}  // namespace tavrelo::variable
