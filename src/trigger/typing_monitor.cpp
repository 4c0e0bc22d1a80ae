#include "trigger/typing_monitor.h"

#include <algorithm>
#include <cctype>

#include "platform/unicode.h"
#include "trigger/password_triggers.h"
#include "utils/ascii.h"
#include "utils/log.h"
#include "utils/utf8.h"

namespace tavrelo::trigger {

namespace {

constexpr std::string_view kMonitorTarget = "tavrelo_lib::trigger::typing_monitor";
constexpr std::string_view kContextTarget = "tavrelo_lib::trigger::context";
constexpr std::string_view kPasswordTarget = "tavrelo_lib::mfa::password_trigger";
constexpr std::string_view kShorthandTarget = "tavrelo_lib::trigger::typing_monitor::smart_shorthand";
constexpr std::size_t kKeptFullSnippets = 32;

std::mutex& prefix_mutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& prefix_cell() {
  static std::string prefix = "mfa-";
  return prefix;
}

std::string lower_text(std::string_view text) {
  std::string out;
  for (char32_t ch : platform::utf8_to_utf32(text)) {
    if (ch < 0x80)
      utf8::append(out, static_cast<char32_t>(std::tolower(static_cast<int>(ch))));
    else
      utf8::append(out, ch);
  }
  return out;
}

// Calls `fn` with each non-empty entry of a comma-separated list until it returns true.
template <typename Fn>
bool any_list_entry(std::string_view list, Fn&& fn) {
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view entry = list.substr(0, comma);
    if (!ascii::trim(entry).empty() && fn(entry)) return true;
    if (comma == std::string_view::npos) return false;
    list.remove_prefix(comma + 1);
  }
}

bool has_list_entry(std::string_view list) {
  return any_list_entry(list, [](std::string_view) { return true; });
}

bool app_in_list(std::string_view list, std::string_view app) {
  return any_list_entry(list, [&](std::string_view entry) { return app_name_matches(entry, app); });
}

std::size_t char_count(std::string_view text) {
  return utf8::count_chars(text);
}

}  // namespace

std::string mfa_trigger_prefix() {
  std::lock_guard lock(prefix_mutex());
  return prefix_cell();
}

void set_mfa_trigger_prefix(std::string prefix) {
  std::lock_guard lock(prefix_mutex());
  prefix_cell() = std::move(prefix);
}

TypingMonitor::TypingMonitor(TriggerEnvironment& environment, ExpansionStarter& starter,
                             TriggerServices services, keyboard::ExpansionSlots& slots,
                             std::function<MonitorSettings()> settings)
    : environment_(environment),
      starter_(starter),
      services_(std::move(services)),
      slots_(slots),
      settings_(std::move(settings)) {}

void TypingMonitor::process_typed_text(const keyboard::BufferSnapshot& snapshot) {
  const PreparedSnippetsHandle snippets = environment_.trigger_snippets();
  // Lengths only: the buffer is what the user typed.
  log::debug(kMonitorTarget, "[TRIGGER] Buffer: len=" + std::to_string(snapshot.text.size()) +
                                 ", Snippet count: " + std::to_string(snippets->summaries().size()));
  const std::uint64_t seen_before = std::exchange(seen_appended_chars_, snapshot.appended_chars);
  Pass pass{snapshot, settings_(), environment_.foreground_exe_name().value_or(""), std::nullopt};
  // The states skipped since the newest seen one, or since the last change other than typing: only
  // those are beginnings of this text.
  const std::uint64_t base = std::max(seen_before, snapshot.epoch_began_at);
  if (snapshot.appended_chars > base + 1 &&
      catch_up(pass, snapshot.appended_chars - base - 1, snippets) == Outcome::handled)
    return;
  if (try_password(pass) == Outcome::handled) return;
  if (try_one_time_code(pass) == Outcome::handled) return;
  if (try_smart_shorthand(pass) == Outcome::handled) return;
  if (try_snippets(pass, snippets) == Outcome::handled) return;
  release_unused_claim(pass);
  if (!services_.start_ghost_suggestion) return;
  services_.start_ghost_suggestion(snapshot.text, ghost_generation_.fetch_add(1) + 1);
}

TypingMonitor::Outcome TypingMonitor::catch_up(const Pass& newest, std::uint64_t skipped,
                                               const PreparedSnippetsHandle& snippets) {
  const keyboard::BufferSnapshot& snapshot = newest.snapshot;
  const std::size_t chars = char_count(snapshot.text);
  // Characters cut from the front of the buffer leave the older states shorter than they were;
  // their ends, which matching reads, are the same.
  const std::uint64_t most = chars == 0 ? 0 : std::min<std::uint64_t>(skipped, chars - 1);
  for (std::uint64_t less = most; less >= 1; --less) {
    const keyboard::BufferSnapshot earlier{std::string(utf8::first_chars(snapshot.text, chars - less)),
                                           snapshot.appended_chars - less, snapshot.epoch};
    Pass pass{earlier, newest.settings, newest.app};
    if (try_snippets(pass, snippets) == Outcome::handled) {
      log::debug(kMonitorTarget, "[TRIGGER] Matched a buffer the worker had skipped (" +
                                     std::to_string(less) + " characters before the newest)");
      return Outcome::handled;
    }
    release_unused_claim(pass);
  }
  return Outcome::no_match;
}

bool TypingMonitor::claim(Pass& pass) {
  if (pass.claimed) return true;
  pass.claimed = environment_.claim_typed_buffer(pass.snapshot);
  if (!pass.claimed) log::debug(kMonitorTarget, "[TRIGGER] Buffer changed since the match; match dropped");
  return pass.claimed.has_value();
}

void TypingMonitor::release_unused_claim(Pass& pass) {
  if (!pass.claimed) return;
  environment_.release_typed_buffer();
  pass.claimed.reset();
}

std::optional<std::string> TypingMonitor::hand_off(Pass& pass, std::string_view kind,
                                                   const std::string& drop_message) {
  // Only a match that still holds the typed buffer expands, so only that one sounds.
  if (!claim(pass)) return std::nullopt;
  environment_.play_insert_sound();
  environment_.sleep_ms(pass.settings.settle_delay_ms);
  std::uint32_t seen = 0;
  if (!slots_.try_take(seen)) {
    log::warn(kMonitorTarget, "[TRIGGER] Substitution at capacity (" + std::to_string(seen) + "/" +
                                  std::to_string(keyboard::ExpansionSlots::kCapacity) +
                                  "), waiting for a slot" +
                                  (kind.empty() ? "" : " (" + std::string(kind) + ")"));
    environment_.sleep_ms(pass.settings.retry_delay_ms);
    if (!slots_.try_take(seen)) {
      log::error(kMonitorTarget, drop_message);
      release_unused_claim(pass);
      return std::nullopt;
    }
  }
  environment_.set_listener_active(false);
  std::string typed_ahead = std::move(*pass.claimed);
  pass.claimed.reset();
  return typed_ahead;
}

TypingMonitor::Outcome TypingMonitor::try_password(Pass& pass) {
  const auto hit = find_password_trigger(pass.snapshot.text);
  if (!hit) return Outcome::no_match;
  auto generated = mfa::generate_password(generator_options(*hit->trigger));
  if (!generated) {
    log::warn(kPasswordTarget, "[PASSWORD_TRIGGER] Failed to generate for keyword '" +
                                   std::string(hit->trigger->keyword) + "': " + generated.error_text());
    return Outcome::no_match;
  }
  log::info(kMonitorTarget, "[TRIGGER] Password trigger hook matched, injecting generated password");
  auto typed_ahead =
      hand_off(pass, "Password", "[TRIGGER] Still at capacity after wait — dropping Password match");
  if (typed_ahead) {
    starter_.start_secret({SecretExpansion::Kind::password, std::move(generated).value(),
                           hit->erase_count + char_count(*typed_ahead), std::move(*typed_ahead)});
  }
  return Outcome::handled;
}

TypingMonitor::Outcome TypingMonitor::try_one_time_code(Pass& pass) {
  if (!services_.generate_mfa_code_for_first_alias) return Outcome::no_match;
  const std::string prefix = mfa_trigger_prefix();
  const std::string lower = lower_text(prefix);
  const std::size_t n = char_count(prefix);
  const std::string_view buffer = pass.snapshot.text;
  if (n == 0) return Outcome::no_match;

  // Every position where the marker begins, case ignored: (byte offset, marker bytes).
  std::vector<std::pair<std::size_t, std::size_t>> occurrences;
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    if ((static_cast<unsigned char>(buffer[i]) & 0xC0) == 0x80) continue;
    const std::string_view rest = buffer.substr(i);
    if (rest.size() < prefix.size()) continue;
    const std::string_view head = utf8::first_chars(rest, n);
    if (lower_text(head) == lower) occurrences.emplace_back(i, head.size());
  }
  // The aliases to ask for, last marker first, each as typed and then behind the marker, in one
  // call: the vault spends its one-per-second admission only on a candidate that names an account.
  std::vector<std::string> aliases;
  std::vector<std::size_t> erase_counts;
  for (auto it = occurrences.rbegin(); it != occurrences.rend(); ++it) {
    std::string_view alias = buffer.substr(it->first + it->second);
    const bool space = alias.ends_with(' ');
    if (space) alias.remove_suffix(1);
    if (alias.empty()) continue;
    const std::size_t erase = n + char_count(alias) + (space ? 1 : 0);
    aliases.emplace_back(alias);
    aliases.push_back(prefix + std::string(alias));
    erase_counts.insert(erase_counts.end(), 2, erase);
  }
  if (aliases.empty()) return Outcome::no_match;
  auto found = services_.generate_mfa_code_for_first_alias(aliases);
  if (!found) return Outcome::no_match;
  log::info(kMonitorTarget, "[TRIGGER] MFA hook matched, injecting OTP");
  auto typed_ahead = hand_off(pass, "MFA", "[TRIGGER] Still at capacity after wait — dropping MFA match");
  if (typed_ahead) {
    starter_.start_secret({SecretExpansion::Kind::one_time_code, std::move(found->code),
                           erase_counts.at(found->alias_index) + char_count(*typed_ahead),
                           std::move(*typed_ahead)});
  }
  return Outcome::handled;
}

TypingMonitor::Outcome TypingMonitor::try_smart_shorthand(Pass& pass) {
  if (!pass.settings.smart_shorthand_enabled || !services_.extract_trigger_sentence) return Outcome::no_match;
  const std::string trigger =
      pass.settings.smart_shorthand_trigger.empty() ? "--" : pass.settings.smart_shorthand_trigger;
  const std::string_view buffer = pass.snapshot.text;
  if (!buffer.ends_with(trigger)) return Outcome::no_match;
  auto sentence =
      services_.extract_trigger_sentence(buffer, buffer.substr(0, buffer.size() - trigger.size()));
  if (!sentence) return Outcome::no_match;
  log::info(kShorthandTarget,
            "[TRIGGER] Smart Shorthand Expansion matched: len=" + std::to_string(sentence->sentence.size()));
  if (!claim(pass)) return Outcome::handled;
  environment_.play_insert_sound();
  environment_.sleep_ms(pass.settings.settle_delay_ms);
  std::uint32_t seen = 0;
  if (!slots_.try_take(seen)) {
    log::warn(kMonitorTarget, "[TRIGGER] Smart Shorthand Expansion at capacity (" + std::to_string(seen) +
                                  "/" + std::to_string(keyboard::ExpansionSlots::kCapacity) +
                                  "), falling through to snippet matching");
    return Outcome::no_match;
  }
  environment_.set_listener_active(false);
  std::string typed_ahead = std::move(*pass.claimed);
  pass.claimed.reset();
  sentence->erase_count += char_count(typed_ahead);
  if (services_.start_smart_shorthand)
    services_.start_smart_shorthand(std::move(*sentence), pass.app, std::move(typed_ahead));
  else
    starter_.abandon();
  return Outcome::handled;
}

bool TypingMonitor::is_ai_prompt_group(const PreparedSnippets& snippets,
                                       const std::optional<std::string>& group_id) {
  if (!group_id) return false;
  const auto name = snippets.group_names.find(*group_id);
  if (name == snippets.group_names.end()) return false;  // a missing group makes a plain snippet
  const std::string lower = lower_text(name->second);
  return lower.find("ai companion") != std::string::npos || lower.find("ai prompt") != std::string::npos;
}

void TypingMonitor::follow_snapshot(const PreparedSnippetsHandle& snippets) {
  if (followed_ == snippets) return;
  full_snippets_.clear();
  followed_ = snippets;
}

Result<snippets::Snippet> TypingMonitor::full_snippet(const std::string& uuid) {
  if (const auto kept = full_snippets_.find(uuid); kept != full_snippets_.end()) return kept->second;
  if (!services_.fetch_snippet) return make_error("Database not initialized");
  auto fetched = services_.fetch_snippet(uuid);
  if (!fetched) return fetched;
  // Bounded: a snippet may carry inline images.
  if (full_snippets_.size() >= kKeptFullSnippets) full_snippets_.clear();
  full_snippets_.emplace(uuid, *fetched);
  return fetched;
}

TypingMonitor::Outcome TypingMonitor::try_snippets(Pass& pass, const PreparedSnippetsHandle& snippets) {
  const PreparedBuffer buffer(pass.snapshot.text);
  const TypedEnds ends(buffer);
  follow_snapshot(snippets);
  const auto& list = snippets->summaries();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!snippets->index.may_match(i, ends)) continue;
    const snippets::SnippetSummary& snippet = list[i];
    // The keyword before the lists, which are dearer to test.
    const MatchResult result = match_keyword(buffer, snippet);
    if (!result.matched()) continue;
    if (snippet.app_whitelist && has_list_entry(*snippet.app_whitelist) &&
        !app_in_list(*snippet.app_whitelist, pass.app)) {
      log::debug(kContextTarget, "[TRIGGER] P3: Snippet skipped — app '" + pass.app + "' not in whitelist '" +
                                     *snippet.app_whitelist + "'");
      continue;
    }
    if (snippet.app_blacklist && app_in_list(*snippet.app_blacklist, pass.app)) {
      log::debug(kContextTarget, "[TRIGGER] P3: Snippet skipped — app '" + pass.app + "' is in blacklist '" +
                                     *snippet.app_blacklist + "'");
      continue;
    }
    // Only matches are logged: a line per tested snippet would cost more than the matching.
    log::debug(kMonitorTarget,
               "[TRIGGER] Check #" + std::to_string(i) + ": uuid='" + snippet.uuid + "' matching_mode=" +
                   std::string(snippets::to_text(snippet.matching_mode)) + " -> " + debug_text(result));
    const bool ai_prompt = is_ai_prompt_group(*snippets, snippet.group_id);
    if (ai_prompt && !pass.settings.companion_enabled) {
      log::debug(kMonitorTarget,
                 "[TRIGGER] Skipping AI Prompt '" + snippet.uuid + "' because companion is disabled.");
      continue;
    }
    log::info(kMonitorTarget, "[TRIGGER] MATCHED! uuid='" + snippet.uuid +
                                  "' keyword_len=" + std::to_string(snippet.keyword.size()) +
                                  " trailing_space=" + (result.trailing_space() ? "true" : "false") +
                                  " case_style=" + std::string(to_text(result.style)));
    auto typed_ahead = hand_off(
        pass, "", "[TRIGGER] Still at capacity after wait — dropping match for '" + snippet.uuid + "'");
    if (!typed_ahead) return Outcome::handled;
    auto full = full_snippet(snippet.uuid);
    if (!full) {
      log::error(kMonitorTarget,
                 "[TRIGGER] Failed to load full snippet " + snippet.uuid + ": " + full.error_text());
      starter_.abandon();
      return Outcome::handled;
    }
    if (ai_prompt) {
      starter_.start_ai_prompt(std::move(full).value(), result.trailing_space(), std::move(*typed_ahead));
    } else {
      SubstitutionRequest request;
      request.snippet = std::move(full).value();
      request.trailing_space = result.trailing_space();
      request.case_style = result.style;
      request.typed_ahead = std::move(*typed_ahead);
      starter_.start_substitution(std::move(request));
    }
    ghost_generation_.fetch_add(1);
    if (services_.ghost_text_active && services_.ghost_text_active() && services_.start_ghost_dismiss)
      services_.start_ghost_dismiss();
    return Outcome::handled;
  }
  return Outcome::no_match;
}

}  // namespace tavrelo::trigger
