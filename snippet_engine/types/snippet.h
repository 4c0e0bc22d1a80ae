#pragma once

// Room snippet_engine: snippet types and inspect variables. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "snippet_engine/types/snippet_enums.h"
#include "utils/json_record.h"

namespace tavrelo::snippets {

// The expansion record; field order is the order of every JSON and digest form.
struct Snippet {
  std::string uuid;
  std::string name;
  std::string keyword;
  std::string snippet;
  std::string description;
  MatchingMode matching_mode = MatchingMode::Strict;
  CaseSensitivity case_sensitivity = CaseSensitivity::CaseSensitive;
  std::optional<std::string> group_id;
  bool enabled = true;
  bool is_favorite = false;
  std::string created_at;
  std::string modified_at;
  std::optional<std::string> last_used_at;
  bool ai_generated = false;
  std::optional<std::string> image_data;
  ContentType content_type = ContentType::Text;
  std::optional<std::string> file_data;
  std::optional<std::string> file_path;
  std::optional<std::string> file_type;
  std::optional<std::string> app_whitelist;
  std::optional<std::string> app_blacklist;
  std::optional<std::string> hotkey;
  std::optional<std::string> attachments;

  bool operator==(const Snippet&) const = default;
};

// A fresh record: new v4 uuid, both times the current process-clock time, defaults elsewhere.
Snippet new_snippet(std::string name, std::string keyword, std::string text, std::string description,
                    std::optional<std::string> group_id);

}  // namespace tavrelo::snippets

namespace tavrelo::json {

template <>
struct RecordTraits<snippets::Snippet> {
  using R = snippets::Snippet;
  static constexpr std::string_view name = "Snippet";
  static auto fields() {
    return std::make_tuple(
        field("uuid", &R::uuid), field("name", &R::name), field("keyword", &R::keyword),
        field("snippet", &R::snippet), field("description", &R::description),
        field("matching_mode", &R::matching_mode), field("case_sensitivity", &R::case_sensitivity),
        field("group_id", &R::group_id), field("enabled", &R::enabled), field("is_favorite", &R::is_favorite),
        field("created_at", &R::created_at), field("modified_at", &R::modified_at),
        field("last_used_at", &R::last_used_at), field("ai_generated", &R::ai_generated),
        field("image_data", &R::image_data), field("content_type", &R::content_type),
        field("file_data", &R::file_data), field("file_path", &R::file_path), field("file_type", &R::file_type),
        field("app_whitelist", &R::app_whitelist), field("app_blacklist", &R::app_blacklist),
        field("hotkey", &R::hotkey), field("attachments", &R::attachments));
  }
};

}  // namespace tavrelo::json
