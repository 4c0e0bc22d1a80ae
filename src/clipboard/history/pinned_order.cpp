#include "clipboard/history/pinned_order.h"

#include <algorithm>

#include "clipboard/history/history_changes.h"
#include "database/shared_connection.h"

namespace tavrelo::clipboard {

namespace {

PinOrderStatement chunk_statement(std::span<const std::int64_t> ids, std::int32_t first_position) {
  PinOrderStatement statement;
  statement.sql = "UPDATE clipboard_history SET pinned_order = CASE id";
  std::int32_t position = first_position;
  for (const std::int64_t id : ids) {
    statement.sql += " WHEN ? THEN ?";
    statement.parameters.push_back(id);
    statement.parameters.push_back(position++);
  }
  statement.sql += " END WHERE id IN (";
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i != 0) statement.sql += ", ";
    statement.sql += "?";
    statement.parameters.push_back(ids[i]);
  }
  statement.sql += ") AND is_favorite = 1";
  return statement;
}

Status run(database::Connection& connection, const PinOrderStatement& built) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(built.sql));
  int index = 1;
  for (const std::int64_t parameter : built.parameters) TAVRELO_TRY(statement.bind_int64(index++, parameter));
  return statement.run();
}

}  // namespace

std::vector<PinOrderStatement> build_pin_order_statements(std::span<const std::int64_t> ordered_ids) {
  std::vector<PinOrderStatement> statements;
  std::int32_t position = 0;
  for (std::size_t start = 0; start < ordered_ids.size(); start += kPinOrderChunk) {
    const auto chunk = ordered_ids.subspan(start, std::min(kPinOrderChunk, ordered_ids.size() - start));
    statements.push_back(chunk_statement(chunk, position));
    position += static_cast<std::int32_t>(chunk.size());
  }
  return statements;
}

Status reorder_clipboard_pins(std::span<const std::int64_t> ordered_ids) {
  const std::vector<PinOrderStatement> statements = build_pin_order_statements(ordered_ids);
  TAVRELO_TRY(database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
    return database::in_transaction(connection, [&]() -> Status {
      for (const PinOrderStatement& statement : statements) TAVRELO_TRY(run(connection, statement));
      return {};
    });
  }));
  announce_history_change();
  return {};
}

}  // namespace tavrelo::clipboard
