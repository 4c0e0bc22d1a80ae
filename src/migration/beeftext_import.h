#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "migration/import_rules.h"
#include "utils/json_record.h"

// The combo list of the legacy expander: combos (keyword, text, settings) and their groups.
namespace tavrelo::migration {

inline constexpr std::string_view kBeeftextParseFailed = "Failed to parse Beeftext JSON: ";

struct BeeftextGroup {
  std::optional<std::string> uuid;
  std::string name;
  std::string description;
};

struct BeeftextCombo {
  std::string name;
  std::string keyword;
  std::string snippet;
  std::string description;
  std::optional<std::string> group;
  std::optional<bool> enabled;
  std::optional<std::int32_t> matching_mode;
  std::optional<std::int32_t> case_sensitivity;
};

struct BeeftextFile {
  std::vector<BeeftextCombo> combos;
  std::vector<BeeftextGroup> groups;
};

// The whole text as one combo list; the reader's message on failure.
Result<BeeftextFile> read_beeftext_file(std::string_view content);

// A new group for every legacy group, then every combo under the clash rule, the combos written
// joining the keyword table; then the work after an import. A text that does not read fails with
// "Failed to parse Beeftext JSON: …" and writes nothing; one holding an executable template token
// is refused likewise.
Result<ImportResult> import_legacy_beeftext(std::string_view content, ImportMode mode);

}  // namespace tavrelo::migration

namespace tavrelo::json {

template <>
struct RecordTraits<migration::BeeftextGroup> {
  using R = migration::BeeftextGroup;
  static constexpr std::string_view name = "BeeftextGroup";
  static auto fields() {
    return std::make_tuple(field("uuid", &R::uuid), defaulted_field("name", &R::name),
                           defaulted_field("description", &R::description));
  }
};

template <>
struct RecordTraits<migration::BeeftextCombo> {
  using R = migration::BeeftextCombo;
  static constexpr std::string_view name = "BeeftextCombo";
  static auto fields() {
    return std::make_tuple(defaulted_field("name", &R::name), defaulted_field("keyword", &R::keyword),
                           defaulted_field("snippet", &R::snippet),
                           defaulted_field("description", &R::description).or_key("substitutionShortcut"),
                           field("group", &R::group), field("enabled", &R::enabled),
                           field("matching_mode", &R::matching_mode).or_key("matchingMode"),
                           field("case_sensitivity", &R::case_sensitivity).or_key("caseSensitivity"));
  }
};

template <>
struct RecordTraits<migration::BeeftextFile> {
  using R = migration::BeeftextFile;
  static constexpr std::string_view name = "BeeftextFile";
  static auto fields() {
    return std::make_tuple(defaulted_field("combos", &R::combos), defaulted_field("groups", &R::groups));
  }
};

}  // namespace tavrelo::json
