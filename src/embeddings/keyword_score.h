#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrelo::embeddings {

// The fields of a snippet that the keyword pass reads.
struct KeywordFields {
  std::string_view keyword;
  std::string_view name;
  std::string_view description;
  std::string_view content;
};

// Unicode lower case of UTF-8 text.
std::string lower_case(std::string_view text);

// The best matching rule's weight for `lowered_query` (already trimmed and lower-cased): keyword
// equal 1.0 / contains 0.8, name equal 0.9 / contains 0.7, description 0.5, content 0.3. None
// when nothing matched.
std::optional<float> keyword_score(const KeywordFields& fields, std::string_view lowered_query);

}  // namespace tavrelo::embeddings
