#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "utils/json_record.h"
#include "utils/result.h"

namespace tavrelo::companion {

// One row of the pages' session lists.
struct CompanionSession {
  std::string session_id;
  std::string created_at;  // the summary row's last update, else the latest user message's time
  std::string title;       // '' while the session has none
  std::string preview;     // from the latest user message
  bool operator==(const CompanionSession&) const = default;
};

// Every session with at least one user message, newest first.
Result<std::vector<CompanionSession>> list_companion_sessions();

}  // namespace tavrelo::companion

namespace tavrelo::json {

template <>
struct RecordTraits<companion::CompanionSession> {
  using R = companion::CompanionSession;
  static constexpr std::string_view name = "CompanionSession";
  static auto fields() {
    return std::make_tuple(field("session_id", &R::session_id), field("created_at", &R::created_at),
                           field("title", &R::title), field("preview", &R::preview));
  }
};

}  // namespace tavrelo::json
