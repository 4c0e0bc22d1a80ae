#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "utils/json_record.h"

namespace tavrelo::clipboard {

// One history row as callers and pages receive it.
struct ClipboardEntry {
  std::int64_t id = 0;
  // For a protected sensitive value the stored "dpapi:" text unless the reader asked to open it.
  std::string content;
  std::string content_type;
  std::optional<std::string> source_app;
  std::string created_at;
  std::optional<std::string> image_data;  // only when the reader asked for images
  bool is_favorite = false;
  std::optional<std::string> html_content;
  std::optional<std::string> source_app_path;
  std::optional<std::vector<std::string>> tags;  // absent, never empty, when the entry has none
  std::int64_t pinned_order = 0;
  std::int64_t use_count = 0;
  std::string content_hash;

  bool operator==(const ClipboardEntry&) const = default;
};

// The history filter as the pages send it; every field may be missing.
struct ClipboardFilter {
  std::optional<std::string> content_type;
  std::optional<std::string> source_app;
  std::optional<std::string> time_range;  // "24h", "7d" or "30d"; anything else keeps everything
  std::optional<std::string> tag;
  std::optional<std::int64_t> min_use_count;
  std::optional<std::string> sort_by;  // "date_asc" or "usage_desc"; anything else: newest first
};

}  // namespace tavrelo::clipboard

namespace tavrelo::json {

template <>
struct RecordTraits<clipboard::ClipboardEntry> {
  using R = clipboard::ClipboardEntry;
  static constexpr std::string_view name = "ClipboardEntry";
  static auto fields() {
    return std::make_tuple(field("id", &R::id), field("content", &R::content),
                           field("content_type", &R::content_type), field("source_app", &R::source_app),
                           field("created_at", &R::created_at), field("image_data", &R::image_data),
                           field("is_favorite", &R::is_favorite), field("html_content", &R::html_content),
                           field("source_app_path", &R::source_app_path), field("tags", &R::tags),
                           field("pinned_order", &R::pinned_order), field("use_count", &R::use_count),
                           field("content_hash", &R::content_hash));
  }
};

template <>
struct RecordTraits<clipboard::ClipboardFilter> {
  using R = clipboard::ClipboardFilter;
  static constexpr std::string_view name = "ClipboardFilter";
  static auto fields() {
    return std::make_tuple(field("contentType", &R::content_type), field("sourceApp", &R::source_app),
                           field("timeRange", &R::time_range), field("tag", &R::tag),
                           field("minUseCount", &R::min_use_count), field("sortBy", &R::sort_by));
  }
};

}  // namespace tavrelo::json
