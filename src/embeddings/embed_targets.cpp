#include "embeddings/embed_targets.h"

#include "database/shared_connection.h"
#include "embeddings/embedding_store.h"

namespace tavrelo::embeddings {

namespace {

// Rows without a vector are few; the partial indexes on "embedding IS NULL" keep this query from
// reading every row of the large history tables.
constexpr std::string_view kTargetQuery =
    "SELECT 'snippet' AS target_type, uuid AS str_id, 0 AS num_id,\n"
    "       ('name: ' || IFNULL(name, '') || ' | keyword: ' || IFNULL(keyword, '') ||\n"
    "        ' | description: ' || IFNULL(description, '') || ' | content: ' || IFNULL(snippet, ''))\n"
    "         AS text_content\n"
    "  FROM snippets WHERE embedding IS NULL AND enabled = 1\n"
    "UNION ALL\n"
    "SELECT 'clipboard' AS target_type, '' AS str_id, id AS num_id, content AS text_content\n"
    "  FROM clipboard_history WHERE embedding IS NULL\n"
    "UNION ALL\n"
    "SELECT 'snippet_history' AS target_type, '' AS str_id, id AS num_id, expanded_text AS text_content\n"
    "  FROM snippet_history WHERE embedding IS NULL\n"
    "LIMIT ?1";

Result<EmbedTarget> read_target(const database::Statement& row) {
  const std::string type = row.column_text(0);
  std::string text = row.column_text(3);
  if (type == "snippet") return EmbedTarget{SnippetTarget{row.column_text(1)}, std::move(text)};
  if (type == "clipboard") return EmbedTarget{ClipboardTarget{row.column_int64(2)}, std::move(text)};
  if (type == "snippet_history") return EmbedTarget{HistoryTarget{row.column_int64(2)}, std::move(text)};
  return Error("Unknown target type");
}

}  // namespace

Result<std::vector<EmbedTarget>> fetch_embed_targets(std::size_t limit) {
  return database::shared_connection().with_connection(
      [limit](database::Connection& connection) -> Result<std::vector<EmbedTarget>> {
        TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kTargetQuery));
        TAVRELO_TRY(statement.bind_int64(1, static_cast<std::int64_t>(limit)));
        std::vector<EmbedTarget> targets;
        for (;;) {
          TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
          if (!has_row) return targets;
          TAVRELO_ASSIGN_OR_RETURN(auto target, read_target(statement));
          targets.push_back(std::move(target));
        }
      });
}

Status save_target_embedding(const EmbedTarget& target, const EmbeddingVector& vector) {
  struct Saver {
    const EmbeddingVector& vector;
    Status operator()(const SnippetTarget& row) const { return save_snippet_embedding(row.uuid, vector); }
    Status operator()(const ClipboardTarget& row) const { return save_clipboard_embedding(row.id, vector); }
    Status operator()(const HistoryTarget& row) const { return save_history_embedding(row.id, vector); }
  };
  return std::visit(Saver{vector}, target.row);
}

TargetLabel label_of(const EmbedTarget& target) {
  struct Labeller {
    TargetLabel operator()(const SnippetTarget& row) const { return {"snippet", row.uuid}; }
    TargetLabel operator()(const ClipboardTarget& row) const { return {"clipboard", std::to_string(row.id)}; }
    TargetLabel operator()(const HistoryTarget& row) const {
      return {"snippet history", std::to_string(row.id)};
    }
  };
  return std::visit(Labeller{}, target.row);
}

}  // namespace tavrelo::embeddings
