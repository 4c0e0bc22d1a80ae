#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/result.h"

namespace tavrelo {

struct RegexOptions {
  bool case_insensitive = false;  // the pattern may also say (?i)
  bool multi_line = false;        // ^ and $ at line boundaries
  bool dot_matches_newline = false;
};

class Regex;

// One match: byte offsets into the subject it was found in (which must outlive it).
class RegexMatch {
 public:
  std::size_t start() const { return spans_[0].first; }
  std::size_t end() const { return spans_[0].second; }
  std::string_view text() const { return subject_.substr(start(), end() - start()); }

  // Number of groups, the whole match (group 0) included.
  std::size_t group_count() const { return spans_.size(); }
  // A group that did not take part in the match (or does not exist) is absent.
  std::optional<std::string_view> group(std::size_t index) const;
  std::optional<std::string_view> group(std::string_view name) const;

 private:
  friend class Regex;
  RegexMatch(std::shared_ptr<const Regex> regex, std::string_view subject,
             std::vector<std::pair<std::size_t, std::size_t>> spans);

  std::shared_ptr<const Regex> regex_;
  std::string_view subject_;
  std::vector<std::pair<std::size_t, std::size_t>> spans_;  // npos for an unset group
};

// A compiled regular expression (PCRE2 with JIT, UTF-8 and Unicode classes: \w, \d, \s and \b
// are Unicode-aware). `$` matches only at the very end unless multi-line. Subjects may hold
// invalid UTF-8. Compile once and share: matching is safe from any number of threads.
class Regex : public std::enable_shared_from_this<Regex> {
 public:
  using Pointer = std::shared_ptr<const Regex>;

  // Fails with "regex parse error at offset N: <reason>".
  static Result<Pointer> compile(std::string_view pattern, RegexOptions options = {});

  // `literal` with every character that has a meaning in a pattern escaped.
  static std::string escape(std::string_view literal);

  // Made only by compile().
  class Key {
    friend class Regex;
    Key() = default;
  };
  struct Code;
  Regex(Key, std::unique_ptr<Code> code);
  ~Regex();
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  bool is_match(std::string_view subject) const;
  // The leftmost match at or after byte offset `from`.
  std::optional<RegexMatch> find(std::string_view subject, std::size_t from = 0) const;
  // Successive non-overlapping matches; an empty match never repeats at the same place.
  std::vector<RegexMatch> find_all(std::string_view subject) const;
  std::size_t count_matches(std::string_view subject) const { return find_all(subject).size(); }

  // Replaces every match. In `replacement`, "$1", "$name" and "${name}" stand for groups (the
  // longest run of letters, digits and '_' after '$' is the name; a missing group is empty) and
  // "$$" for a dollar sign.
  std::string replace_all(std::string_view subject, std::string_view replacement) const;
  std::string replace_all(std::string_view subject,
                          const std::function<std::string(const RegexMatch&)>& replacement) const;

  std::size_t group_count() const;
  std::optional<std::size_t> group_index(std::string_view name) const;

 private:
  std::optional<RegexMatch> match_at(std::string_view subject, std::size_t from, unsigned options) const;

  std::unique_ptr<Code> code_;
};

}  // namespace tavrelo
