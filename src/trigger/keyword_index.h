#pragma once

#include <cstdint>
#include <vector>

#include "snippet_engine/types/snippet_summary.h"
#include "trigger/keyword_match.h"

namespace tavrelo::trigger {

// The ends of the typed text the index compares: the last two characters, and the two before a
// final space, each as typed and case-folded.
class TypedEnds {
 public:
  explicit TypedEnds(const PreparedBuffer& buffer);

 private:
  friend class KeywordIndex;
  struct End {
    char32_t last = 0;
    char32_t before = 0;  // 0 when the text has one character there
    std::uint32_t folded_last = 0;
    std::uint32_t folded_before = 0;
    bool present = false;
  };
  End plain_;
  End before_space_;
};

// A packed first look at every keyword of a snapshot: its last two characters, as written and
// case-folded. Matching one buffer against thousands of snippets then walks this array instead
// of the snippets themselves, and reads a snippet only when its keyword can end the typed text.
// Never rejects a snippet that `match_keyword` would accept.
class KeywordIndex {
 public:
  KeywordIndex() = default;
  explicit KeywordIndex(const std::vector<snippets::SnippetSummary>& summaries);

  std::size_t size() const { return keys_.size(); }
  bool may_match(std::size_t index, const TypedEnds& ends) const;

 private:
  struct Key {
    std::uint32_t last = 0;
    std::uint32_t before = 0;
    bool one_char = false;
    bool case_sensitive = true;
    bool never = false;  // no keyword, or not valid UTF-8
  };
  std::vector<Key> keys_;
};

}  // namespace tavrelo::trigger
