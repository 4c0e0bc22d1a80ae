#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "utils/result.h"

namespace tavrelo::clipboard {

// Ids per statement; the positions run on across statements.
inline constexpr std::size_t kPinOrderChunk = 50;

// One UPDATE of at most kPinOrderChunk ids: a CASE over (id, position) pairs, then the ids again
// for the IN list, bound in that order.
struct PinOrderStatement {
  std::string sql;
  std::vector<std::int64_t> parameters;
};

std::vector<PinOrderStatement> build_pin_order_statements(std::span<const std::int64_t> ordered_ids);

// Gives the favourites among `ordered_ids` the positions 0, 1, 2, … in list order, all in one
// transaction: a failure leaves every position as it was and answers the database's text. An id
// that is not a favourite keeps its position but uses up its number; unknown ids are ignored. On
// success the history caches are dropped and the pages told, also for an empty list.
Status reorder_clipboard_pins(std::span<const std::int64_t> ordered_ids);

}  // namespace tavrelo::clipboard
