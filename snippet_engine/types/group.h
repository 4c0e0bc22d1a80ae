#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "utils/json_record.h"

namespace tavrelo::snippets {

struct Group {
  std::string uuid;
  std::string name;
  std::string description;
  bool enabled = true;
  bool is_pinned = false;
  std::int64_t sort_order = 0;
  bool sync_enabled = false;
  std::string created_at;
  std::string modified_at;

  bool operator==(const Group&) const = default;
};

}  // namespace tavrelo::snippets

namespace tavrelo::json {

template <>
struct RecordTraits<snippets::Group> {
  using R = snippets::Group;
  static constexpr std::string_view name = "Group";
  static auto fields() {
    return std::make_tuple(field("uuid", &R::uuid), field("name", &R::name), field("description", &R::description),
                           field("enabled", &R::enabled), defaulted_field("is_pinned", &R::is_pinned, false),
                           defaulted_field("sort_order", &R::sort_order, 0),
                           defaulted_field("sync_enabled", &R::sync_enabled, false),
                           field("created_at", &R::created_at), field("modified_at", &R::modified_at));
  }
};

}  // namespace tavrelo::json
