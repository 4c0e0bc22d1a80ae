#include "trigger/typing_monitor.h"

#include <gtest/gtest.h>

#include <map>
#include <unordered_map>

namespace tavrelo::trigger {
namespace {

class FakeEnvironment : public TriggerEnvironment {
 public:
  PreparedSnippetsHandle trigger_snippets() override { return snippets; }
  std::optional<std::string> foreground_exe_name() override { return app; }
  std::optional<std::string> claim_typed_buffer(const keyboard::BufferSnapshot& snapshot) override {
    ++claims;
    claimed_text = snapshot.text;
    if (stale) return std::nullopt;
    return typed_ahead;
  }
  void release_typed_buffer() override { ++releases; }
  void set_listener_active(bool active) override { listener_active = active; }
  void play_insert_sound() override { ++sounds; }
  void sleep_ms(std::uint64_t ms) override { sleeps.push_back(ms); }

  PreparedSnippetsHandle snippets = std::make_shared<const PreparedSnippets>(nullptr);
  std::optional<std::string> app = "notepad.exe";
  bool stale = false;
  std::string typed_ahead;
  int claims = 0;
  std::string claimed_text;
  int releases = 0;
  int sounds = 0;
  bool listener_active = true;
  std::vector<std::uint64_t> sleeps;
};

class FakeStarter : public ExpansionStarter {
 public:
  void start_secret(SecretExpansion expansion) override { secrets.push_back(std::move(expansion)); }
  void start_substitution(SubstitutionRequest request) override {
    substitutions.push_back(std::move(request));
  }
  void start_ai_prompt(snippets::Snippet snippet, bool, std::string) override {
    ai_prompts.push_back(snippet.uuid);
  }
  void abandon() override { ++abandoned; }

  std::vector<SecretExpansion> secrets;
  std::vector<SubstitutionRequest> substitutions;
  std::vector<std::string> ai_prompts;
  int abandoned = 0;
};

snippets::SnippetSummary snippet(std::string uuid, std::string keyword) {
  snippets::SnippetSummary s;
  s.uuid = std::move(uuid);
  s.keyword = std::move(keyword);
  s.case_sensitivity = snippets::CaseSensitivity::CaseInsensitive;
  return s;
}

class TypingMonitorTest : public ::testing::Test {
 protected:
  TypingMonitorTest() {
    services_.fetch_snippet = [](std::string_view uuid) -> Result<snippets::Snippet> {
      if (uuid == "missing") return make_error("Query returned no rows");
      snippets::Snippet full;
      full.uuid = std::string(uuid);
      return full;
    };
  }

  void set_snippets(std::vector<snippets::SnippetSummary> list) {
    env_.snippets = std::make_shared<const PreparedSnippets>(
        std::make_shared<const services::TriggerSnapshot>(services::TriggerSnapshot{std::move(list), 0}),
        groups_);
  }

  void type(std::string buffer) {
    TypingMonitor monitor(env_, starter_, services_, slots_, [this] { return settings_; });
    monitor.process_typed_text(keyboard::BufferSnapshot{std::move(buffer), 0, 0});
  }

  FakeEnvironment env_;
  FakeStarter starter_;
  TriggerServices services_;
  keyboard::ExpansionSlots slots_;
  std::unordered_map<std::string, std::string> groups_;
  MonitorSettings settings_;
};

TEST_F(TypingMonitorTest, ASnippetMatchDisarmsTakesASlotAndStartsItsSubstitution) {
  set_snippets({snippet("u1", "sig")});
  env_.typed_ahead = "x";
  type("Hi Sig ");
  ASSERT_EQ(starter_.substitutions.size(), 1u);
  const SubstitutionRequest& request = starter_.substitutions[0];
  EXPECT_EQ(request.snippet.uuid, "u1");
  EXPECT_TRUE(request.trailing_space);
  EXPECT_EQ(request.case_style, CaseStyle::TitleCase);
  EXPECT_FALSE(request.is_manual);
  EXPECT_EQ(request.typed_ahead, "x");
  EXPECT_FALSE(env_.listener_active);
  EXPECT_EQ(slots_.in_flight(), 1u);
  EXPECT_EQ(env_.sounds, 1);
  EXPECT_EQ(env_.sleeps, (std::vector<std::uint64_t>{20}));
}

// A snippet typed again is read again only once the library changed (a new snapshot); a failed
// read is not kept.
TEST_F(TypingMonitorTest, AMatchedSnippetIsReadOncePerSnapshot) {
  std::map<std::string, int> reads;
  services_.fetch_snippet = [&reads](std::string_view uuid) -> Result<snippets::Snippet> {
    const int read = ++reads[std::string(uuid)];
    if (uuid == "missing") return make_error("Query returned no rows");
    snippets::Snippet full;
    full.uuid = std::string(uuid);
    full.snippet = "read " + std::to_string(read);
    return full;
  };
  TypingMonitor monitor(env_, starter_, services_, slots_, [] { return MonitorSettings{}; });
  auto type_keyword = [&](std::string text) { monitor.process_typed_text({std::move(text), 0, 0}); };

  set_snippets({snippet("u1", "sig"), snippet("missing", "gone")});
  type_keyword("sig");
  type_keyword("sig");
  type_keyword("gone");
  type_keyword("gone");
  set_snippets({snippet("u1", "sig")});
  type_keyword("sig");

  EXPECT_EQ(reads, (std::map<std::string, int>{{"u1", 2}, {"missing", 2}}));
  std::vector<std::string> texts;
  for (const auto& request : starter_.substitutions) texts.push_back(request.snippet.snippet);
  EXPECT_EQ(texts, (std::vector<std::string>{"read 1", "read 1", "read 2"}));
}

// The worker matches the newest snapshot only. A keyword that ended in a snapshot it dropped is
// still found among the states typed since the last one it saw (or since the buffer was created,
// before its first pass), but never before the last change other than typing (a Backspace, a
// reset, a claim).
TEST_F(TypingMonitorTest, KeywordsEndingInDroppedSnapshotsAreMatchedOldestFirst) {
  set_snippets({snippet("u1", "sig"), snippet("u2", "brb")});
  struct Case {
    const char* name;
    std::optional<keyboard::BufferSnapshot> seen;
    keyboard::BufferSnapshot newest;
    std::optional<std::string> claimed;
  };
  const Case cases[] = {
      {"skipped keyword", keyboard::BufferSnapshot{"Hi s", 4, 1, 0}, {"Hi sig brb x", 12, 1, 0}, "Hi sig"},
      {"none skipped", keyboard::BufferSnapshot{"Hi si", 5, 1, 0}, {"Hi sig", 6, 1, 0}, "Hi sig"},
      {"newest only right after a change",
       keyboard::BufferSnapshot{"Hi s", 4, 1, 0},
       {"Hi sig x", 8, 2, 7},
       std::nullopt},
      {"typed after a reset", keyboard::BufferSnapshot{"Hi s", 4, 1, 0}, {"sig x", 9, 2, 4}, "sig"},
      {"no keyword in between", keyboard::BufferSnapshot{"Hi", 2, 1, 0}, {"Hi there", 8, 1, 0}, std::nullopt},
      {"more skipped than kept", keyboard::BufferSnapshot{"x", 1, 1, 0}, {"sig a", 300, 1, 0}, "sig"},
      {"typed before the first pass", std::nullopt, {"sig sig x", 9, 0, 0}, "sig"},
      {"first pass after a reset", std::nullopt, {"sig x", 7, 1, 2}, "sig"},
      {"first pass right after a Backspace", std::nullopt, {"sig sig x", 10, 1, 10}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    starter_.substitutions.clear();
    env_.claimed_text.clear();
    keyboard::ExpansionSlots slots;
    TypingMonitor monitor(env_, starter_, services_, slots, [] { return MonitorSettings{}; });
    if (c.seen) monitor.process_typed_text(*c.seen);
    monitor.process_typed_text(c.newest);
    EXPECT_EQ(starter_.substitutions.size(), c.claimed ? 1u : 0u);
    EXPECT_EQ(env_.claimed_text, c.claimed.value_or(""));
  }
}

TEST_F(TypingMonitorTest, BuiltInPasswordTriggersComeBeforeSnippets) {
  set_snippets({snippet("u1", "pin")});
  env_.typed_ahead = "ab";
  type("!pin ");
  ASSERT_EQ(starter_.secrets.size(), 1u);
  EXPECT_EQ(starter_.secrets[0].secret.size(), 4u);
  EXPECT_EQ(starter_.secrets[0].erase_count, 5u + 2u);  // keyword, space, typed ahead
  EXPECT_TRUE(starter_.substitutions.empty());
}

TEST_F(TypingMonitorTest, AtCapacityAMatchWaitsOnceThenIsDroppedWithoutDisarming) {
  set_snippets({snippet("u1", "sig")});
  std::uint32_t seen = 0;
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(slots_.try_take(seen));
  type("sig");
  EXPECT_TRUE(starter_.substitutions.empty());
  EXPECT_EQ(env_.sleeps, (std::vector<std::uint64_t>{20, 150}));
  EXPECT_TRUE(env_.listener_active);
  EXPECT_EQ(env_.claims, 1);    // the typed buffer was emptied
  EXPECT_EQ(env_.releases, 1);  // and the held keys go on
}

TEST_F(TypingMonitorTest, AStaleMatchStartsNothingAndTakesNoSlot) {
  set_snippets({snippet("u1", "sig")});
  env_.stale = true;
  type("sig");
  EXPECT_TRUE(starter_.substitutions.empty());
  EXPECT_EQ(slots_.in_flight(), 0u);
  EXPECT_TRUE(env_.listener_active);
}

TEST_F(TypingMonitorTest, AiPromptSnippetsAreSkippedUnlessTheCompanionIsEnabled) {
  auto ai = snippet("ai", "sig");
  ai.group_id = "g1";
  groups_["g1"] = "My AI Prompt group";
  set_snippets({ai, snippet("plain", "sig")});
  type("sig");
  ASSERT_EQ(starter_.substitutions.size(), 1u);
  EXPECT_EQ(starter_.substitutions[0].snippet.uuid, "plain");

  settings_.companion_enabled = true;
  type("sig");
  EXPECT_EQ(starter_.ai_prompts, (std::vector<std::string>{"ai"}));
}

TEST_F(TypingMonitorTest, AllowAndDenyListsByApplication) {
  struct Case {
    const char* name;
    std::optional<std::string> allow;
    std::optional<std::string> deny;
    std::optional<std::string> app;
    bool fires;
  };
  const Case cases[] = {
      {"no lists", std::nullopt, std::nullopt, "notepad.exe", true},
      {"only separators", " , ,", std::nullopt, "notepad.exe", true},
      {"allowed without .exe", "word.exe, NOTEPAD.EXE", std::nullopt, "notepad", true},
      {"not allowed", "word.exe", std::nullopt, "notepad.exe", false},
      {"no foreground name", "notepad.exe", std::nullopt, std::nullopt, false},
      {"denied", std::nullopt, "Notepad", "notepad.exe", false},
      {"deny list of others", std::nullopt, "word.exe", "notepad.exe", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = snippet("u1", "sig");
    s.app_whitelist = c.allow;
    s.app_blacklist = c.deny;
    set_snippets({s});
    env_.app = c.app;
    starter_.substitutions.clear();
    type("sig");
    EXPECT_EQ(starter_.substitutions.size(), c.fires ? 1u : 0u);
  }
}

TEST_F(TypingMonitorTest, ASnippetThatCannotBeLoadedGivesItsSlotBack) {
  set_snippets({snippet("missing", "sig")});
  type("sig");
  EXPECT_EQ(starter_.abandoned, 1);
  EXPECT_TRUE(starter_.substitutions.empty());
}

// Each scan asks the vault once, with every candidate: last marker first, each alias as typed and
// then behind the marker; the erase count follows the candidate that gave the code.
TEST_F(TypingMonitorTest, OneTimeCodesAskTheVaultOncePerScanWithEveryCandidate) {
  struct Case {
    std::string name;
    std::string buffer;
    std::vector<std::string> asked;  // empty: the vault is not asked
    std::optional<std::size_t> answering;
    std::size_t erase = 0;
  };
  const Case cases[] = {
      {"the alias as typed, any case, with its trailing space",
       "Hi MFA-GitHub ",
       {"GitHub", "mfa-GitHub"},
       0,
       11},
      {"the prefixed alias after the plain one",
       "mfa-x MFA-GitHub ",
       {"GitHub", "mfa-GitHub", "x MFA-GitHub", "mfa-x MFA-GitHub"},
       1,
       11},
      {"an earlier marker",
       "mfa-x MFA-GitHub",
       {"GitHub", "mfa-GitHub", "x MFA-GitHub", "mfa-x MFA-GitHub"},
       2,
       16},
      {"overlapping markers all count", "mfa-mfa-a", {"a", "mfa-a", "mfa-a", "mfa-mfa-a"}, 3, 9},
      {"no account", "mfa-zz", {"zz", "mfa-zz"}, std::nullopt, 0},
      {"a marker with nothing after it", "mfa- ", {}, std::nullopt, 0},
      {"no marker", "github", {}, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<std::string>> calls;
    services_.generate_mfa_code_for_first_alias =
        [&](std::span<const std::string> aliases) -> Result<mfa::AliasCode> {
      calls.emplace_back(aliases.begin(), aliases.end());
      if (!c.answering) return make_error("No MFA account with alias 'x'");
      return mfa::AliasCode{*c.answering, "123456"};
    };
    starter_.secrets.clear();
    type(c.buffer);
    if (c.asked.empty()) {
      EXPECT_TRUE(calls.empty());
    } else {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0], c.asked);
    }
    if (!c.answering) {
      EXPECT_TRUE(starter_.secrets.empty());
      continue;
    }
    ASSERT_EQ(starter_.secrets.size(), 1u);
    EXPECT_EQ(starter_.secrets[0].secret, "123456");
    EXPECT_EQ(starter_.secrets[0].erase_count, c.erase);
  }
}

TEST_F(TypingMonitorTest, ALockedVaultLetsTheSnippetsBeTested) {
  services_.generate_mfa_code_for_first_alias = [](std::span<const std::string>) -> Result<mfa::AliasCode> {
    return make_error("Vault is locked");
  };
  set_snippets({snippet("u1", "hub")});
  type("mfa-hub");
  EXPECT_TRUE(starter_.secrets.empty());
  EXPECT_EQ(starter_.substitutions.size(), 1u);
}

TEST_F(TypingMonitorTest, WithoutAMatchAGhostSuggestionIsAskedForOnlyOnceTheWindowsRun) {
  set_snippets({snippet("u1", "sig")});
  type("hello");
  std::vector<std::pair<std::string, std::uint64_t>> asked;
  services_.start_ghost_suggestion = [&](std::string buffer, std::uint64_t generation) {
    asked.emplace_back(std::move(buffer), generation);
  };
  type("hello");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, "hello");
  EXPECT_EQ(asked[0].second, 1u);
}

}  // namespace
}  // namespace tavrelo::trigger
