#include "activity/worker/screenshot_reflection.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "activity_rows.h"
#include "fakes/fake_model_server.h"
#include "prompt_resources.h"
#include "support/temp_dir.h"
#include "utils/base64.h"

namespace tavrelo::activity {
namespace {

std::string hash_of(char digit) {
  return std::string(64, digit);
}

ProcessingQueueEntry pending(char digit) {
  ProcessingQueueEntry entry;
  entry.screenshot_ref_hash = hash_of(digit);
  return entry;
}

std::string chat_reply(const std::string& content) {
  return fakes::FakeJson{
      {"model", "llama3"}, {"message", {{"role", "assistant"}, {"content", content}}}, {"done", true}}
      .dump();
}

constexpr const char* kJournalReply =
    "```json\n{\"date\":\"2026-03-10\",\"truth_score\":90,\"dominant_state\":\"deep_work\","
    "\"what_i_did\":[\"I'm refactoring the parser\"],\"evidence_links\":[{\"claim_id\":\"c1\","
    "\"source_type\":\"raw_tracker\",\"source_key\":\"window\",\"source_value\":\"bank.example\","
    "\"timestamp_start\":\"2026-03-10T09:00:00Z\",\"timestamp_end\":\"2026-03-10T09:05:00Z\","
    "\"confidence\":0.8,\"privacy_level\":\"sensitive\"}]}\n```";

class ScreenshotReflectionTest : public ::testing::Test {
 protected:
  ReflectionSettings settings(std::optional<std::string> tone = std::nullopt) const {
    ReflectionSettings chosen;
    chosen.client.base_url = server.base_url();
    chosen.client.required_prefix = server.base_url();
    chosen.client.model = "llama3";
    chosen.journal_tone = std::move(tone);
    return chosen;
  }
  void screenshot(char digit, const std::string& jpeg) {
    ASSERT_TRUE(files
                    .write(screenshot_file_name(hash_of(digit)),
                           std::span(reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size()))
                    .ok());
    ASSERT_TRUE(files.write(thumbnail_file_name(hash_of(digit)), std::vector<std::uint8_t>{1, 2}).ok());
  }
  std::size_t files_left() const {
    const auto folder = data.path() / "screenshots";
    if (!std::filesystem::exists(folder)) return 0;
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
  }
  std::optional<TaggedJournal> reflect(const ReflectionInputs& inputs, const ReflectionSettings& chosen) {
    return reflect_on_screenshots(inputs, chosen, files, clock);
  }

  testing::TempDir data;
  const ActivityKey key{std::vector<std::uint8_t>(32, 9)};
  ScreenshotFiles files{data.path(), key};
  fakes::FakeModelServer server;
  ManualClock clock;
};

TEST_F(ScreenshotReflectionTest, AsksForTheReflectionThenItsJournalAndTagsItWithTheNewestScreenshot) {
  screenshot('a', "jpeg-a");
  screenshot('c', "jpeg-c");
  server.script_once("/api/chat", {200, chat_reply("Aku menata ulang parser hari ini.")});
  server.script_once("/api/chat", {200, chat_reply(kJournalReply)});
  ReflectionInputs inputs{{pending('a'), pending('b'), pending('c')},
                          "[{\"app_name\":\"code\"}]",
                          "\nUser Corrections (Do NOT repeat these false claims):\n- x\n",
                          "parser",
                          "\nGit\n"};

  const auto journal = reflect(inputs, settings("Casual"));

  ASSERT_TRUE(journal);
  EXPECT_EQ(journal->id, hash_of('c'));
  EXPECT_EQ(journal->journal.date, "2026-03-10");
  EXPECT_EQ(journal->journal.what_i_did, std::vector<std::string>{"I'm refactoring the parser"});
  const auto sent = server.requests_to("/api/chat");
  ASSERT_EQ(sent.size(), 2u);
  const auto reflection = sent[0].json();
  EXPECT_EQ(reflection.dump(),
            fakes::FakeJson(
                {{"model", "llama3"},
                 {"messages",
                  {{{"role", "system"},
                    {"content",
                     tests::prompt_resource("reflection_system_prompt.txt", {"Write in a Casual style. "})}},
                   {{"role", "user"},
                    {"content", tests::prompt_resource(
                                    "reflection_user_prompt.txt",
                                    {inputs.corrections_block, inputs.events_json,
                                     "\nSemantic Clustering shows the user is focused on this cross-app "
                                     "topic: [parser]\n",
                                     "\nGit\n"})},
                    {"images", {base64_encode("jpeg-a"), base64_encode("jpeg-c")}}}}},
                 {"stream", false}})
                .dump());
  const auto conversion = sent[1].json();
  EXPECT_EQ(
      conversion.dump(),
      fakes::FakeJson(
          {{"model", "llama3"},
           {"messages",
            {{{"role", "system"}, {"content", tests::prompt_resource("journal_formatter_instruction.txt")}},
             {{"role", "user"}, {"content", "Aku menata ulang parser hari ini."}}}},
           {"stream", false},
           {"format", "json"}})
          .dump());
  EXPECT_EQ(files_left(), 0u);  // screenshots and thumbnails
}

TEST_F(ScreenshotReflectionTest, UnreadableScreenshotsAreLeftOutAndARejectedJournalIsNone) {
  server.script_once("/api/chat", {200, chat_reply("A quiet morning.")});
  server.script_once("/api/chat", {200, chat_reply(R"({"truth_score":101,"what_i_did":["I wrote"]})")});
  ReflectionInputs inputs;
  for (char digit : {'1', '2', '3', '4', '5'}) inputs.pending.push_back(pending(digit));

  EXPECT_FALSE(reflect(inputs, settings()));

  const auto sent = server.requests_to("/api/chat");
  ASSERT_EQ(sent.size(), 2u);
  const auto user = sent[0].json()["messages"][1];
  EXPECT_FALSE(user.contains("images"));
  EXPECT_EQ(user["content"], tests::prompt_resource("reflection_user_prompt.txt", {"", "", "", ""}));
  EXPECT_EQ(sent[0].json()["messages"][0]["content"],
            tests::prompt_resource("reflection_system_prompt.txt", {""}));
}

TEST_F(ScreenshotReflectionTest, ARefusedAddressSendsNothingYetTheScreenshotsGo) {
  screenshot('a', "jpeg-a");
  ReflectionInputs inputs{{pending('a')}, "[]", "", "", ""};
  ReflectionSettings refused = settings();
  refused.client.required_prefix = ActivityModelClient{}.required_prefix;  // "http://127.0.0.1:11434"
  refused.client.base_url = "http://localhost:" + server.base_url().substr(server.base_url().rfind(':') + 1);

  EXPECT_FALSE(reflect(inputs, refused));

  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(files_left(), 0u);
}

TEST_F(ScreenshotReflectionTest, AFailedConversionEndsWithoutAJournal) {
  screenshot('a', "jpeg-a");
  server.script_once("/api/chat", {200, chat_reply("A day of notes.")});
  server.script_once("/api/chat", {200, R"({"unexpected":true})"});
  EXPECT_FALSE(reflect({{pending('a')}, "[]", "", "", ""}, settings()));
  EXPECT_EQ(server.requests_to("/api/chat").size(), 2u);
  EXPECT_EQ(files_left(), 0u);
}

// Holds an exclusive lock on a file shared by every run of this program on the machine, so that
// the tests needing the fixed model port run one at a time, also across build folders.
class MachineWideLock {
 public:
  explicit MachineWideLock(const std::filesystem::path& file)
      : fd_(::open(file.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~MachineWideLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  MachineWideLock(const MachineWideLock&) = delete;
  MachineWideLock& operator=(const MachineWideLock&) = delete;

 private:
  int fd_;
};

TEST(ScreenshotReflectionOnTheModelPort, OnlyTheNumericLoopbackAddressReachesTheModel) {
  const MachineWideLock serialised(std::filesystem::temp_directory_path() / "tavrelo-fake-model-11434.lock");
  fakes::FakeModelServer server(11434);
  if (!server.listening()) GTEST_SKIP() << "another server holds 127.0.0.1:11434";
  testing::TempDir data;
  const ActivityKey key{std::vector<std::uint8_t>(32, 9)};
  const ScreenshotFiles files{data.path(), key};
  ManualClock clock;
  const ReflectionInputs inputs{{pending('a')}, "[]", "", "", ""};

  // The preference's default names the loopback host by name: refused before anything is sent.
  ReflectionSettings settings;
  settings.client.model = "llama3";
  ASSERT_EQ(settings.client.base_url, "http://localhost:11434");
  EXPECT_FALSE(reflect_on_screenshots(inputs, settings, files, clock));
  EXPECT_TRUE(server.requests().empty());

  settings.client.base_url = "http://127.0.0.1:11434";
  server.script_once("/api/chat", {200, chat_reply("Aku belajar.")});
  server.script_once("/api/chat", {200, chat_reply(R"({"what_i_did":["I learnt"]})")});
  const auto journal = reflect_on_screenshots(inputs, settings, files, clock);
  ASSERT_TRUE(journal);
  EXPECT_EQ(journal->id, hash_of('a'));
  EXPECT_EQ(server.requests_to("/api/chat").size(), 2u);
}

}  // namespace
}  // namespace tavrelo::activity
