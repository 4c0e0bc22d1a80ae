#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/connection.h"
#include "utils/json_record.h"
#include "utils/result.h"

// Saved task filters, stored and returned verbatim, on a connection whose lock the caller holds.
namespace tavrelo::tasks {

struct SmartFolder {
  std::string id;
  std::string name;
  std::string filter_query;
  std::int64_t sort_order = 0;
  std::string created_at;
};

// After every other folder. A failed read-back: "Smart folder not found after insert: " + the
// database's text (the row stays).
Result<SmartFolder> create_smart_folder(database::Connection& connection, std::string_view name,
                                        std::string_view filter_query);
// By position.
Result<std::vector<SmartFolder>> list_smart_folders(database::Connection& connection);

}  // namespace tavrelo::tasks

namespace tavrelo::json {

template <>
struct RecordTraits<tasks::SmartFolder> {
  using R = tasks::SmartFolder;
  static constexpr std::string_view name = "SmartFolder";
  static auto fields() {
    return std::make_tuple(field("id", &R::id), field("name", &R::name),
                           field("filterQuery", &R::filter_query), field("sortOrder", &R::sort_order),
                           field("createdAt", &R::created_at));
  }
};

}  // namespace tavrelo::json
