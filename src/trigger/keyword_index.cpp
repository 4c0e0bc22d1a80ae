#include "trigger/keyword_index.h"

#include "platform/unicode.h"
#include "utils/utf8.h"

namespace tavrelo::trigger {

TypedEnds::TypedEnds(const PreparedBuffer& buffer) {
  const std::u32string& chars = buffer.chars();
  auto end_at = [&](std::size_t count) {
    End end;
    if (count == 0) return end;
    end.present = true;
    end.last = chars[count - 1];
    end.folded_last = case_fold_key(end.last);
    if (count >= 2) {
      end.before = chars[count - 2];
      end.folded_before = case_fold_key(end.before);
    }
    return end;
  };
  plain_ = end_at(chars.size());
  if (!chars.empty() && chars.back() == U' ') before_space_ = end_at(chars.size() - 1);
}

KeywordIndex::KeywordIndex(const std::vector<snippets::SnippetSummary>& summaries) {
  keys_.reserve(summaries.size());
  for (const snippets::SnippetSummary& snippet : summaries) {
    Key key;
    key.case_sensitive = snippet.case_sensitivity == snippets::CaseSensitivity::CaseSensitive;
    if (!snippet.enabled || snippet.keyword.empty() || !utf8::is_valid(snippet.keyword)) {
      key.never = true;
    } else {
      const std::u32string chars = platform::utf8_to_utf32(snippet.keyword);
      const char32_t last = chars.back();
      const char32_t before = chars.size() >= 2 ? chars[chars.size() - 2] : 0;
      key.one_char = chars.size() == 1;
      key.last = key.case_sensitive ? last : case_fold_key(last);
      key.before = key.case_sensitive ? before : case_fold_key(before);
    }
    keys_.push_back(key);
  }
}

bool KeywordIndex::may_match(std::size_t index, const TypedEnds& ends) const {
  const Key& key = keys_[index];
  if (key.never) return false;
  auto fits = [&](const TypedEnds::End& end) {
    if (!end.present) return false;
    if (key.case_sensitive) return key.last == end.last && (key.one_char || key.before == end.before);
    return key.last == end.folded_last && (key.one_char || key.before == end.folded_before);
  };
  return fits(ends.plain_) || fits(ends.before_space_);
}

}  // namespace tavrelo::trigger
