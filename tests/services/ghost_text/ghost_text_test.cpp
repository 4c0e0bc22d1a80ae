#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "services/ghost_text/ghost_accept.h"
#include "services/ghost_text/ghost_follow_ups.h"
#include "services/ghost_text/ghost_state.h"
#include "services/ghost_text/ghost_suggestion.h"
#include "support/virtual_time_clock.h"

namespace tavrelo::ghost_text {
namespace {

using testing::VirtualTimeClock;

snippets::SnippetSummary summary(std::string uuid, std::string keyword, std::string name, bool enabled = true) {
  snippets::SnippetSummary snippet;
  snippet.snippet = "text of " + uuid;
  snippet.uuid = std::move(uuid);
  snippet.keyword = std::move(keyword);
  snippet.name = std::move(name);
  snippet.enabled = enabled;
  return snippet;
}

// A model server, vector cache and snippet store in memory; counts what was asked.
struct Library {
  Library() {
    stored = {summary("fav", ";addr", "Home address"), summary("off", "addx", "Disabled", false),
              summary("new", "sig", "Address block"), summary("old", ";ADDRESS", "Old")};
  }

  GhostSources sources() {
    GhostSources sources;
    sources.embed_word = [this](const std::string& word) -> Result<std::vector<embeddings::EmbeddingVector>> {
      words.push_back(word);
      if (!server_up) return Error("error sending request: connection refused");
      return std::vector<embeddings::EmbeddingVector>{query};
    };
    sources.snapshot = [this]() -> Result<embeddings::CacheSnapshot> {
      return std::make_shared<const std::vector<embeddings::CachedVector>>(cached);
    };
    sources.fetch_snippet = [this](std::string_view uuid) -> Result<snippets::Snippet> {
      for (const auto& entry : stored)
        if (entry.uuid == uuid) {
          snippets::Snippet snippet;
          snippet.uuid = entry.uuid;
          snippet.snippet = entry.snippet;
          return snippet;
        }
      return Error("Query returned no rows");
    };
    sources.list_snippets = [this]() -> Result<SnippetList> {
      ++listings;
      return std::make_shared<const std::vector<snippets::SnippetSummary>>(stored);
    };
    return sources;
  }

  void cache(std::string uuid, embeddings::EmbeddingVector vector) {
    cached.push_back({std::move(uuid), std::make_shared<const embeddings::EmbeddingVector>(std::move(vector))});
  }

  bool server_up = false;
  embeddings::EmbeddingVector query{1, 0};
  std::vector<embeddings::CachedVector> cached;
  std::vector<snippets::SnippetSummary> stored;
  std::vector<std::string> words;
  int listings = 0;
};

TEST(GhostSuggestion, ABlankBufferOrAOneByteWordAsksNothing) {
  Library library;
  library.server_up = true;
  GhostTextState state;
  for (const std::string buffer : {"", "    ", "hello a", "a ", "\t"})
    EXPECT_FALSE(find_ghost_text_suggestion(buffer, library.sources(), state)) << "'" << buffer << "'";
  EXPECT_TRUE(library.words.empty());
  EXPECT_EQ(library.listings, 0);
  EXPECT_FALSE(state.active());
}

TEST(GhostSuggestion, WithTheServerDownTheFirstEnabledPrefixMatchIsShown) {
  Library library;
  GhostTextState state;
  const struct {
    std::string buffer;
    std::optional<std::string> uuid;
  } cases[] = {
      {"send it to ;ADD", "fav"},  // keyword, any case; favourites come first in the list
      {"my addx", std::nullopt},   // only the disabled "addx" begins with it
      {"the Address", "new"},      // by name
      {"zz", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto found = find_ghost_text_suggestion(c.buffer, library.sources(), state);
    EXPECT_EQ(found ? std::optional(found->uuid) : std::nullopt, c.uuid) << c.buffer;
  }
  EXPECT_EQ(library.words.back(), "zz");  // the server was asked with the last word each time
}

TEST(GhostSuggestion, TheBestCachedSnippetIsTakenHoweverLowItsScore) {
  Library library;
  library.server_up = true;
  library.query = {1, 0};
  library.cache("old", {-1, 0.1f});
  library.cache("new", {-1, 0.9f});  // the least unlike the query
  library.cache("fav", {-1, 0.5f});
  GhostTextState state;
  const auto found = find_ghost_text_suggestion("qq", library.sources(), state);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, (GhostSuggestion{"text of new", "new"}));
  EXPECT_TRUE(state.active());
  EXPECT_EQ(library.listings, 0);
}

TEST(GhostSuggestion, ABestSnippetDeletedMeanwhileOrAnEmptyCacheFallsBackToPrefix) {
  Library library;
  library.server_up = true;
  GhostTextState state;
  EXPECT_EQ(find_ghost_text_suggestion(";add", library.sources(), state)->uuid, "fav");  // empty cache
  library.cache("deleted", {1, 0});
  EXPECT_EQ(find_ghost_text_suggestion(";add", library.sources(), state)->uuid, "fav");
  EXPECT_EQ(library.listings, 2);
}

TEST(GhostAccept, ThePendingSnippetIsInsertedOnceAndAVanishedOneInsertsNothing) {
  Library library;
  GhostTextState state;
  std::vector<std::string> steps;
  AcceptServices services;
  services.play_insert_sound = [&] { steps.push_back("sound"); };
  services.fetch_snippet = library.sources().fetch_snippet;
  services.start_insertion = [&](snippets::Snippet snippet) { steps.push_back("insert " + snippet.uuid); };

  EXPECT_FALSE(accept_ghost_text(state, services));
  EXPECT_TRUE(steps.empty());

  state.store({"text of fav", "fav"});
  EXPECT_EQ(accept_ghost_text(state, services), (GhostSuggestion{"text of fav", "fav"}));
  EXPECT_FALSE(state.active());
  EXPECT_FALSE(accept_ghost_text(state, services));
  EXPECT_EQ(steps, (std::vector<std::string>{"sound", "insert fav"}));

  steps.clear();
  state.store({"text of gone", "gone"});
  EXPECT_EQ(accept_ghost_text(state, services), (GhostSuggestion{"text of gone", "gone"}));
  EXPECT_EQ(steps, std::vector<std::string>{"sound"});
}

TEST(GhostState, ClearingEmptiesThePendingSuggestionAtOnce) {
  GhostTextState state;
  state.store({"a", "b"});
  EXPECT_TRUE(state.active());
  state.clear();
  EXPECT_FALSE(state.active());
  EXPECT_FALSE(state.take());
}

class RecordingWindowSide : public GhostWindowSide {
 public:
  void show_overlay() override { steps.push_back("show"); }
  void hide_overlay() override { steps.push_back("hide"); }
  void emit_all(std::string_view event, const Json& payload) override {
    steps.push_back(std::string(event) + " " + payload.dump());
  }
  std::vector<std::string> steps;
};

class GhostTaskTest : public ::testing::Test {
 protected:
  void run(const std::string& buffer) {
    run_ghost_suggestion_task({buffer, generation_.load(), [this] { return generation_.load(); }}, clock_,
                              library_.sources(), state_, windows_);
  }

  Library library_;
  GhostTextState state_;
  RecordingWindowSide windows_;
  VirtualTimeClock clock_;
  std::atomic<std::uint64_t> generation_{7};
};

TEST_F(GhostTaskTest, AFoundSuggestionShowsTheOverlayThenTellsThePages) {
  run("please ;add");
  EXPECT_EQ(clock_.waits(), std::vector<Clock::Duration>{kGhostDebounce});
  EXPECT_EQ(windows_.steps,
            (std::vector<std::string>{"show", R"(ghost-text-suggestion {"text":"text of fav","uuid":"fav"})"}));
}

TEST_F(GhostTaskTest, AKeyTypedDuringThePauseMeansNoServiceCall) {
  clock_.set_on_wait([this](Clock::Duration) { generation_.fetch_add(1); });
  run("please ;add");
  EXPECT_TRUE(library_.words.empty());
  EXPECT_EQ(library_.listings, 0);
  EXPECT_TRUE(windows_.steps.empty());
}

TEST_F(GhostTaskTest, AnAnswerArrivingAfterAnExpansionStartedIsNotShown) {
  auto sources = library_.sources();
  library_.stored.clear();
  library_.stored.push_back(summary("fav", ";addr", "Home address"));
  // The expansion starts while the service works.
  GhostSources slow = sources;
  slow.list_snippets = [&]() -> Result<SnippetList> {
    generation_.fetch_add(1);
    return sources.list_snippets();
  };
  run_ghost_suggestion_task({"please ;add", generation_.load(), [this] { return generation_.load(); }}, clock_, slow,
                            state_, windows_);
  EXPECT_TRUE(windows_.steps.empty());
}

TEST_F(GhostTaskTest, NoSuggestionDismissesOnlyOneThatIsShown) {
  run("nothing-matches");
  EXPECT_TRUE(windows_.steps.empty());

  state_.store({"text of fav", "fav"});
  run("nothing-matches");
  EXPECT_FALSE(state_.active());
  EXPECT_EQ(windows_.steps, (std::vector<std::string>{"hide", "ghost-text-dismiss null"}));
}

}  // namespace
}  // namespace tavrelo::ghost_text
