#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/file_modes.h"
#include "support/file_text.h"
#include "support/program_runner.h"

// Whatever the mode, the data folder and all the program keeps in it are the user's alone,
// though the user's own mask would let others read them.
namespace tavrelo::testing {
namespace {

namespace fs = std::filesystem;

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

enum class Moment { running, ended };

// `root` and every folder below it are 0700, every file 0600; names what it saw, for the failure.
// While the program runs, a file it is copying is briefly write-only for the user (the copy opens
// it so and sets the final mode at the end): then only "nothing for anyone else" is checked.
void expect_private_tree(const fs::path& root, const std::string& mode_name, Moment moment = Moment::ended) {
  EXPECT_EQ(mode_of(root), "0700") << mode_name;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    const auto mode = mode_of(it->path());
    if (mode == "missing") continue;  // a temporary file renamed meanwhile
    const bool folder = it->is_directory(error) && !it->is_symlink(error);
    const auto where = it->path().lexically_relative(root);
    if (!folder && moment == Moment::running && mode == "0200") continue;
    EXPECT_EQ(mode, folder ? "0700" : "0600") << mode_name << ": " << where;
  }
  EXPECT_FALSE(error) << mode_name << ": " << error.message();
}

bool wait_for(const fs::path& path) {
  for (int attempt = 0; attempt < 1000 && !fs::exists(path); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return fs::exists(path);
}

class PrivateDataFolder : public ::testing::Test {
 protected:
  std::vector<std::string> with_data_dir(std::vector<std::string> args) const {
    args.insert(args.end(), {"--data-dir", data_.string()});
    return args;
  }

  ScopedUmask user_mask_{022};
  ProgramRunner program_;
  TempDir folder_;
  fs::path data_ = folder_ / "Tavrelo";
};

TEST_F(PrivateDataFolder, EveryModeKeepsItsFilesToTheUser) {
  struct Case {
    std::string mode_name;
    std::vector<std::string> args;
    std::string input;
  };
  const std::vector<Case> one_shot = {
      {"invoke", {"invoke", "get_snippets"}, ""},
      {"sim", {"sim"}, "app notepad.exe\ntype Hi\n"},
  };
  for (const auto& c : one_shot) {
    fs::remove_all(data_);
    const auto output = program_.run(with_data_dir(c.args), c.input);
    ASSERT_EQ(output.exit_code, 0) << c.mode_name << ": " << output.err;
    ASSERT_TRUE(fs::exists(data_ / "tavrelo.db")) << c.mode_name;
    ASSERT_TRUE(fs::exists(data_ / "logs/tavrelo.log")) << c.mode_name;
    expect_private_tree(data_, c.mode_name);
  }

  fs::remove_all(data_);
  // Without --port the page server picks a free loopback port and keeps it in the port file,
  // written once the database and the page server are up.
  const pid_t pid = program_.start(with_data_dir({"--autostart", "--test-control"}));
  const bool started = wait_for(data_ / "page-server.port");
  if (started) {
    // The open database's journal and shared memory exist only while it runs.
    EXPECT_TRUE(fs::exists(data_ / "tavrelo.db-wal"));
    EXPECT_TRUE(fs::exists(data_ / "tavrelo.db-shm"));
    expect_private_tree(data_, "run, while running", Moment::running);
  }
  kill(pid, SIGTERM);
  const auto output = program_.finish(pid);
  ASSERT_TRUE(started) << output.err;
  EXPECT_EQ(output.exit_code, 0) << output.err;
  expect_private_tree(data_, "run, after it ended");
}

TEST_F(PrivateDataFolder, AFolderOthersCouldReadIsNarrowedOnceAndTheLogSaysSo) {
  fs::create_directory(data_);
  fs::permissions(data_, fs::perms(0755));
  std::ofstream(data_ / "tavrelo.db");
  fs::permissions(data_ / "tavrelo.db", fs::perms(0644));
  // A file key brought back by a copy that kept no modes.
  fs::create_directory(data_ / ".keys");
  fs::permissions(data_ / ".keys", fs::perms(0755));
  std::ofstream(data_ / ".keys/user.key", std::ios::binary) << std::string(32, 'k');
  fs::permissions(data_ / ".keys/user.key", fs::perms(0644));

  for (int run = 0; run < 2; ++run) {
    const auto output = program_.run(with_data_dir({"invoke", "get_snippets"}));
    ASSERT_EQ(output.exit_code, 0) << output.err;
    EXPECT_EQ(output.err, "") << "the news goes to the log only";
  }
  EXPECT_EQ(mode_of(data_), "0700");
  EXPECT_EQ(mode_of(data_ / "tavrelo.db"), "0600");
  const std::string log = file_text(data_ / "logs/tavrelo.log");
  EXPECT_EQ(count_of(log, "[STARTUP] Narrowed the permissions of the data folder from 0755 to 0700"), 1u)
      << log;
  EXPECT_EQ(count_of(log, "[STARTUP] Narrowed the permissions of tavrelo.db from 0644 to 0600"), 1u) << log;
  EXPECT_EQ(mode_of(data_ / ".keys"), "0700");
  EXPECT_EQ(mode_of(data_ / ".keys/user.key"), "0600");
  EXPECT_EQ(count_of(log, "[STARTUP] Narrowed the permissions of .keys from 0755 to 0700"), 1u) << log;
  EXPECT_EQ(count_of(log, "[STARTUP] Narrowed the permissions of user.key from 0644 to 0600"), 1u) << log;
  EXPECT_EQ(count_of(log, "Narrowed"), 4u) << log;
}

// The command line keeps its keys where the program does: here no Secret Service answers.
TEST_F(PrivateDataFolder, EachCommandLineRunSaysOnceThatAFileKeyProtectsTheSecrets) {
  for (int run = 1; run <= 2; ++run) {
    const auto output = program_.run(with_data_dir({"invoke", "get_snippets"}));
    ASSERT_EQ(output.exit_code, 0) << output.err;
    const std::string log = file_text(data_ / "logs/tavrelo.log");
    EXPECT_EQ(count_of(log,
                       "[WARN] [tavrelo_lib::platform::secrets] [SECRETS] Secrets are protected by a file "
                       "key only (no Secret Service: "),
              static_cast<std::size_t>(run))
        << log;
  }
}

}  // namespace
}  // namespace tavrelo::testing
