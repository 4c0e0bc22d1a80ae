#include "bench/app/x11_typing_road/expanders.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>
#include <vector>

#include "app/x11/fixture_app_process.h"
#include "bench/support/program_under_test.h"

extern char** environ;

namespace tavrelo::bench {

namespace {

using namespace std::chrono_literals;
using testing::ProgramRunner;
using testing::TempDir;

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::uint64_t preference_ms(const ExpanderSetup& setup, const std::string& key, std::uint64_t fallback) {
  const auto found = setup.preferences.find(key);
  if (found == setup.preferences.end()) return fallback;
  try {
    return std::stoull(found->second);
  } catch (const std::exception&) {
    return fallback;
  }
}

class TavreloExpander final : public RunningExpander {
 public:
  explicit TavreloExpander(const ExpanderSetup& setup)
      : wait_ms_(static_cast<double>(preference_ms(setup, "typing_monitor_settle_delay_ms", 20) +
                                     preference_ms(setup, "substitution_erase_delay_ms", 15))) {}
  ~TavreloExpander() override {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    program_.finish(pid_);
  }

  bool start(const ExpanderSetup& setup, std::string& error) {
    program_.set_env("DISPLAY", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : ":0");
    std::vector<std::pair<std::string, std::string>> snippets{{setup.keyword, setup.phrase}};
    snippets.insert(snippets.end(), setup.more_snippets.begin(), setup.more_snippets.end());
    for (const auto& [keyword, phrase] : snippets) {
      const nlohmann::json snippet{{"name", keyword},
                                   {"keyword", keyword},
                                   {"snippetText", phrase},
                                   {"description", ""},
                                   {"aiGenerated", false}};
      auto added = program_.run({"invoke", "add_snippet", snippet.dump(), "--data-dir", data_.string()});
      if (added.exit_code != 0) {
        error = "adding the snippet failed: " + added.err;
        return false;
      }
    }
    for (const auto& [key, value] : setup.preferences) {
      const nlohmann::json preference{{"key", key}, {"value", value}};
      if (program_.run({"invoke", "set_preference", preference.dump(), "--data-dir", data_.string()})
              .exit_code != 0) {
        error = "setting " + key + " failed";
        return false;
      }
    }
    pid_ = program_.start({"--desktop", "x11", "--data-dir", data_.string()});
    // A first start shows the menus once for a moment, and the main window comes to the front
    // once its page has painted: typing starts after that.
    const std::regex warmed_up(R"(\] \[permission_warmup\] (completed|not completed|aborted|skipped))");
    for (int step = 0; step < 6000; ++step) {
      if (std::regex_search(file_text(data_ / "magic-menu-diagnostics.log"), warmed_up) &&
          testing::window_in_front("Tavrelo"))
        return true;
      std::this_thread::sleep_for(20ms);
    }
    error = "the program never finished its start";
    return false;
  }

  double configured_wait_ms() const override { return wait_ms_; }

 private:
  TempDir folder_;
  std::filesystem::path data_ = folder_ / "Tavrelo";
  ProgramRunner program_{program_under_test()};
  pid_t pid_ = -1;
  double wait_ms_;
};

// The comparison program, configured in a private home: one phrase, triggered as soon as its
// abbreviation is typed, sent as keys.
class AutokeyExpander final : public RunningExpander {
 public:
  ~AutokeyExpander() override {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }

  bool start(const ExpanderSetup& setup, std::string& error) {
    const auto config = home_ / ".config" / "autokey";
    const auto folder = config / "data" / "Bench";
    std::filesystem::create_directories(folder);
    const nlohmann::json settings{
        {"version", "0.95.10"},
        {"userCodeDir", nullptr},
        {"settings",
         {{"isFirstRun", false},
          {"serviceRunning", true},
          {"showTrayIcon", false},
          {"interfaceType", "XRecord"},
          {"undoUsingBackspace", true}}},
        {"folders", nlohmann::json::array()},
        {"toggleServiceHotkey",
         {{"enabled", false}, {"modifiers", nlohmann::json::array()}, {"hotKey", nullptr}}},
        {"configHotkey", {{"enabled", false}, {"modifiers", nlohmann::json::array()}, {"hotKey", nullptr}}}};
    std::ofstream(config / "autokey.json") << settings.dump(4);
    const nlohmann::json abbreviation{
        {"abbreviations", {setup.keyword}}, {"backspace", true},   {"ignoreCase", false}, {"immediate", true},
        {"triggerInside", false},           {"wordChars", "[\\w]"}};
    const nlohmann::json no_hotkey{{"modifiers", nlohmann::json::array()}, {"hotKey", nullptr}};
    const nlohmann::json no_filter{{"regex", nullptr}, {"isRecursive", false}};
    std::ofstream(folder / ".folder.json") << nlohmann::json{
        {"type", "folder"},
        {"title", "Bench"},
        {"modes", nlohmann::json::array()},
        {"usageCount", 0},
        {"showInTrayMenu", false},
        {"abbreviation",
         {{"abbreviations", nlohmann::json::array()},
          {"backspace", true},
          {"ignoreCase", false},
          {"immediate", false},
          {"triggerInside", false},
          {"wordChars", "[\\w]"}}},
        {"hotkey", no_hotkey},
        {"filter", no_filter}}.dump(4);
    std::ofstream(folder / "phrase.txt") << setup.phrase;
    std::ofstream(folder / ".phrase.json")
        << nlohmann::json{{"type", "phrase"},    {"description", "phrase"}, {"modes", {1}},
                          {"usageCount", 0},     {"prompt", false},         {"omitTrigger", false},
                          {"matchCase", false},  {"showInTrayMenu", false}, {"abbreviation", abbreviation},
                          {"hotkey", no_hotkey}, {"filter", no_filter},     {"sendMode", "kb"}}
               .dump(4);
    std::vector<std::string> environment{"HOME=" + home_.path().string(),
                                         "XDG_CONFIG_HOME=" + (home_ / ".config").string(),
                                         "XDG_DATA_HOME=" + (home_ / ".local" / "share").string()};
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string_view text(*entry);
      if (!text.starts_with("HOME=") && !text.starts_with("XDG_")) environment.emplace_back(text);
    }
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = "autokey-gtk";
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid_, argv[0], &files, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
      pid_ = -1;
      error = "autokey-gtk is not installed (scripts/bootstrap installs it)";
      return false;
    }
    return true;
  }

  // Sends the phrase as soon as the abbreviation is complete: no configured wait.
  double configured_wait_ms() const override { return 0; }

 private:
  TempDir home_;
  pid_t pid_ = -1;
};

}  // namespace

std::unique_ptr<RunningExpander> start_expander(const std::string& which, const ExpanderSetup& setup,
                                                std::string& error) {
  if (which == "autokey") {
    auto expander = std::make_unique<AutokeyExpander>();
    if (!expander->start(setup, error)) return nullptr;
    return expander;
  }
  auto expander = std::make_unique<TavreloExpander>(setup);
  if (!expander->start(setup, error)) return nullptr;
  return expander;
}

}  // namespace tavrelo::bench
