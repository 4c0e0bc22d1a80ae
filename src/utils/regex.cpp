#include "utils/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <charconv>

namespace tavrelo {

namespace {

constexpr auto kUnset = std::string_view::npos;

struct MatchDataFree {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
using MatchData = std::unique_ptr<pcre2_match_data, MatchDataFree>;

// Each thread matches with its own JIT stack, larger than the default; a match that still runs
// out of it is retried by the interpreter, whose backtracking lives on the heap.
class JitContext {
 public:
  JitContext()
      : stack_(pcre2_jit_stack_create(32 * 1024, 8 * 1024 * 1024, nullptr)),
        context_(pcre2_match_context_create(nullptr)) {
    if (stack_ && context_) pcre2_jit_stack_assign(context_, nullptr, stack_);
  }
  ~JitContext() {
    pcre2_match_context_free(context_);
    pcre2_jit_stack_free(stack_);
  }
  JitContext(const JitContext&) = delete;
  JitContext& operator=(const JitContext&) = delete;

  pcre2_match_context* get() const { return context_; }

 private:
  pcre2_jit_stack* stack_;
  pcre2_match_context* context_;
};

pcre2_match_context* thread_match_context() {
  thread_local JitContext context;
  return context.get();
}

bool is_name_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::size_t next_character(std::string_view subject, std::size_t at) {
  ++at;
  while (at < subject.size() && (static_cast<unsigned char>(subject[at]) & 0xC0) == 0x80) ++at;
  return at;
}

void expand_replacement(std::string_view replacement, const RegexMatch& match, std::string& out) {
  auto append_group = [&](std::string_view name) {
    std::optional<std::string_view> value;
    if (name.find_first_not_of("0123456789") == std::string_view::npos) {
      std::size_t index = 0;
      const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
      if (error == std::errc() && end == name.data() + name.size()) value = match.group(index);
    } else {
      value = match.group(name);
    }
    if (value) out += *value;
  };
  for (std::size_t i = 0; i < replacement.size(); ++i) {
    const char c = replacement[i];
    if (c != '$' || i + 1 == replacement.size()) {
      out += c;
      continue;
    }
    if (replacement[i + 1] == '$') {
      out += '$';
      ++i;
    } else if (replacement[i + 1] == '{') {
      const auto close = replacement.find('}', i + 2);
      const auto name =
          close == std::string_view::npos ? std::string_view{} : replacement.substr(i + 2, close - i - 2);
      if (name.empty() || !std::all_of(name.begin(), name.end(), is_name_character)) {
        out += c;
        continue;
      }
      append_group(name);
      i = close;
    } else {
      std::size_t end = i + 1;
      while (end < replacement.size() && is_name_character(replacement[end])) ++end;
      if (end == i + 1) {
        out += c;
        continue;
      }
      append_group(replacement.substr(i + 1, end - i - 1));
      i = end - 1;
    }
  }
}

}  // namespace

struct Regex::Code {
  pcre2_code* code = nullptr;
  std::size_t group_count = 1;
  ~Code() { pcre2_code_free(code); }
};

Regex::Regex(Key, std::unique_ptr<Code> code) : code_(std::move(code)) {}
Regex::~Regex() = default;

Result<Regex::Pointer> Regex::compile(std::string_view pattern, RegexOptions options) {
  std::uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | PCRE2_DOLLAR_ENDONLY;
  if (options.case_insensitive) flags |= PCRE2_CASELESS;
  if (options.multi_line) flags |= PCRE2_MULTILINE;
  if (options.dot_matches_newline) flags |= PCRE2_DOTALL;
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  auto code = std::make_unique<Code>();
  code->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &error_code,
                             &error_offset, nullptr);
  if (!code->code) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(error_code, message, sizeof message);
    return Error("regex parse error at offset " + std::to_string(error_offset) + ": " +
                 reinterpret_cast<const char*>(message));
  }
  // Without JIT support the interpreter runs the same pattern.
  pcre2_jit_compile(code->code, PCRE2_JIT_COMPLETE);
  std::uint32_t captures = 0;
  pcre2_pattern_info(code->code, PCRE2_INFO_CAPTURECOUNT, &captures);
  code->group_count = captures + 1;
  return Pointer(std::make_shared<Regex>(Key{}, std::move(code)));
}

std::string Regex::escape(std::string_view literal) {
  std::string escaped;
  escaped.reserve(literal.size() * 2);
  for (char c : literal) {
    const bool plain = is_name_character(c) || static_cast<unsigned char>(c) >= 0x80;
    if (!plain) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::optional<RegexMatch> Regex::match_at(std::string_view subject, std::size_t from,
                                          unsigned options) const {
  if (from > subject.size()) return std::nullopt;
  MatchData data(pcre2_match_data_create_from_pattern(code_->code, nullptr));
  if (!data) return std::nullopt;
  const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.data());
  int result =
      pcre2_match(code_->code, text, subject.size(), from, options, data.get(), thread_match_context());
  if (result == PCRE2_ERROR_JIT_STACKLIMIT)
    result =
        pcre2_match(code_->code, text, subject.size(), from, options | PCRE2_NO_JIT, data.get(), nullptr);
  // Other errors (the interpreter's match limit) count as no match.
  if (result <= 0) return std::nullopt;
  const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(data.get());
  std::vector<std::pair<std::size_t, std::size_t>> spans(group_count());
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const bool set = i < static_cast<std::size_t>(result) && offsets[2 * i] != PCRE2_UNSET;
    spans[i] = set ? std::pair{offsets[2 * i], offsets[2 * i + 1]} : std::pair{kUnset, kUnset};
  }
  return RegexMatch(shared_from_this(), subject, std::move(spans));
}

bool Regex::is_match(std::string_view subject) const {
  return match_at(subject, 0, 0).has_value();
}

std::optional<RegexMatch> Regex::find(std::string_view subject, std::size_t from) const {
  return match_at(subject, from, 0);
}

std::vector<RegexMatch> Regex::find_all(std::string_view subject) const {
  std::vector<RegexMatch> matches;
  std::size_t from = 0;
  bool after_empty_match = false;
  while (from <= subject.size()) {
    std::optional<RegexMatch> match;
    if (after_empty_match) {
      // Not the same empty match again: a non-empty one here, or move on one character.
      match = match_at(subject, from, PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED);
      if (!match) {
        if (from == subject.size()) break;
        from = next_character(subject, from);
        after_empty_match = false;
        continue;
      }
    } else {
      match = match_at(subject, from, 0);
      if (!match) break;
    }
    from = match->end();
    after_empty_match = match->start() == match->end();
    matches.push_back(std::move(*match));
  }
  return matches;
}

std::string Regex::replace_all(std::string_view subject,
                               const std::function<std::string(const RegexMatch&)>& replacement) const {
  std::string out;
  std::size_t copied = 0;
  for (const auto& match : find_all(subject)) {
    out.append(subject.substr(copied, match.start() - copied));
    out += replacement(match);
    copied = match.end();
  }
  out.append(subject.substr(copied));
  return out;
}

std::string Regex::replace_all(std::string_view subject, std::string_view replacement) const {
  return replace_all(subject, [replacement](const RegexMatch& match) {
    std::string expanded;
    expand_replacement(replacement, match, expanded);
    return expanded;
  });
}

std::size_t Regex::group_count() const {
  return code_->group_count;
}

std::optional<std::size_t> Regex::group_index(std::string_view name) const {
  const std::string terminated(name);
  const int index =
      pcre2_substring_number_from_name(code_->code, reinterpret_cast<PCRE2_SPTR>(terminated.c_str()));
  if (index < 0) return std::nullopt;
  return static_cast<std::size_t>(index);
}

RegexMatch::RegexMatch(std::shared_ptr<const Regex> regex, std::string_view subject,
                       std::vector<std::pair<std::size_t, std::size_t>> spans)
    : regex_(std::move(regex)), subject_(subject), spans_(std::move(spans)) {}

std::optional<std::string_view> RegexMatch::group(std::size_t index) const {
  if (index >= spans_.size() || spans_[index].first == kUnset) return std::nullopt;
  return subject_.substr(spans_[index].first, spans_[index].second - spans_[index].first);
}

std::optional<std::string_view> RegexMatch::group(std::string_view name) const {
  const auto index = regex_->group_index(name);
  return index ? group(*index) : std::nullopt;
}

}  // namespace tavrelo
