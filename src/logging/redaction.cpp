#include "logging/redaction.h"

#include <array>

namespace tavrelo::log {

namespace {

struct RedactionRule {
  std::string_view expression;
  std::string_view replacement;
};

constexpr std::array kRules = {
    RedactionRule{R"((?i)bearer\s+[A-Za-z0-9\-\._~\+\/]+=*)", "Bearer [REDACTED_TOKEN]"},
    RedactionRule{R"((?i)(sk-[A-Za-z0-9]{20,}))", "[REDACTED_API_KEY]"},
    RedactionRule{R"((?i)(ghp_[A-Za-z0-9]{30,}))", "[REDACTED_GITHUB_TOKEN]"},
    RedactionRule{R"((?i)otpauth://[^\s]+)", "otpauth://[REDACTED_TOTP_URI]"},
    RedactionRule{R"((?i)secret=[A-Za-z2-7]{16,})", "secret=[REDACTED_SECRET]"},
    RedactionRule{R"((?i)("password"|"api_key"|"secret"|"access_token")\s*:\s*"[^"]+")",
                  R"($1: "[REDACTED]")"},
};

}  // namespace

RedactionList build_redaction_list() {
  RedactionList list;
  list.reserve(kRules.size());
  for (const auto& rule : kRules) {
    auto pattern = Regex::compile(rule.expression, {.case_insensitive = true});
    if (pattern) list.push_back({std::move(pattern).value(), std::string(rule.replacement)});
  }
  return list;
}

std::string redact_log_message(const RedactionList& redactions, std::string_view text) {
  std::string current(text);
  for (const auto& redaction : redactions) current = redaction.pattern->replace_all(current, redaction.replacement);
  return current;
}

}  // namespace tavrelo::log
