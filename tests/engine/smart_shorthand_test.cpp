#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/shorthand_model.h"
#include "engine/smart_shorthand.h"

namespace tavrelo::engine {
namespace {

// Every desktop step and model request of one rewrite, in order.
class ShorthandRun {
 public:
  ShorthandRun() {
    services_.is_terminal = [](std::string_view app) { return app == "wt.exe"; };
    services_.erase_typed_chars = [this](std::size_t n) { steps.push_back("backspace " + std::to_string(n)); };
    services_.erase_by_selection = [this](std::size_t n) { steps.push_back("select-erase " + std::to_string(n)); };
    services_.inject_text = [this](std::string_view text) { steps.push_back("type " + std::string(text)); };
    services_.memory_usage_percent = [this] { return ram; };
    services_.installed_models = [this] { return installed; };
    services_.generate = [this](const ShorthandGeneration& request) -> Result<std::string> {
      requests.push_back(request);
      return answer;
    };
    services_.read_preference = [this](std::string_view key) -> std::optional<std::string> {
      const auto found = preferences.find(std::string(key));
      if (found == preferences.end()) return std::nullopt;
      return found->second;
    };
    services_.show_toast = [this](const Json& payload) { toasts.push_back(payload); };
  }

  void run(const std::string& sentence, std::size_t erase, bool leading_space = false,
           const std::string& app = "notepad.exe") {
    services_.text_model = text_model;
    run_smart_shorthand_expansion({sentence, erase, leading_space}, app, services_);
  }

  double ram = 40;
  std::vector<std::string> installed;
  std::string text_model = "llama3";
  Result<std::string> answer = std::string("Hasil: Saya sudah di jalan.");
  std::map<std::string, std::string> preferences;
  std::vector<std::string> steps;
  std::vector<ShorthandGeneration> requests;
  std::vector<Json> toasts;

 private:
  SmartShorthandServices services_;
};

TEST(SmartShorthand, OneKnownAbbreviationIsExpandedInTheTypedCaseWithoutTheModel) {
  const std::pair<std::string, std::string> cases[] = {
      {"Yg", "Yang"}, {"yG", "yang"}, {"YG", "YANG"}, {"yg", "yang"}, {"Tdk", "Tidak"}};
  for (const auto& [typed, typed_back] : cases) {
    ShorthandRun run;
    run.run(typed, typed.size() + 2);
    EXPECT_EQ(run.steps, (std::vector<std::string>{"select-erase " + std::to_string(typed.size() + 2),
                                                   "type " + typed_back}))
        << typed;
    EXPECT_TRUE(run.requests.empty()) << typed;
  }
}

TEST(SmartShorthand, ASentenceGoesToTheModelBehindAPlaceholderThatIsErasedAgain) {
  ShorthandRun run;
  run.preferences["smart_shorthand_model"] = "shorthand-model";
  run.run("sy sdh otw", 12, true);
  EXPECT_EQ(run.steps, (std::vector<std::string>{"select-erase 12", "type …", "select-erase 1",
                                                 "type  Saya sudah di jalan."}));
  ASSERT_EQ(run.requests.size(), 1u);
  EXPECT_EQ(run.requests[0].model, "shorthand-model");
  EXPECT_EQ(run.requests[0].keep_alive, "5s");
  EXPECT_TRUE(run.requests[0].prompt.ends_with("Input: sy sdh otw\nHasil:"));
  EXPECT_EQ(run.requests[0].options.at("num_predict"), 32);  // twice 10 bytes, at least 32
}

TEST(SmartShorthand, ATerminalIsErasedWithBackspaces) {
  ShorthandRun run;
  run.run("sy sdh otw", 12, false, "wt.exe");
  EXPECT_EQ(run.steps.front(), "backspace 12");
  EXPECT_EQ(run.steps[2], "backspace 1");
}

TEST(SmartShorthand, AFailedOrEmptyAnswerTypesTheSentenceBackAsItWas) {
  for (const Result<std::string>& answer : {Result<std::string>(Error("connection refused")),
                                            Result<std::string>(std::string("  \"Hasil:\"  "))}) {
    ShorthandRun run;
    run.answer = answer;
    run.run("sy sdh otw", 12);
    EXPECT_EQ(run.steps.back(), "type sy sdh otw");
    EXPECT_TRUE(run.toasts.empty());
  }
}

TEST(SmartShorthand, UnderMemoryPressureOnlyACloudModelIsAsked) {
  {
    ShorthandRun run;
    run.ram = 85;
    run.installed = {"llama3", "gpt-oss:120b-cloud"};
    run.run("sy sdh otw", 12);
    ASSERT_EQ(run.requests.size(), 1u);
    EXPECT_EQ(run.requests[0].model, "gpt-oss:120b-cloud");
  }
  {
    ShorthandRun run;
    run.ram = 85;
    run.installed = {"llama3"};
    run.run("sy sdh otw", 12);
    EXPECT_TRUE(run.requests.empty());
    EXPECT_EQ(run.steps, (std::vector<std::string>{"select-erase 12", "type sy sdh otw"}));
    ASSERT_EQ(run.toasts.size(), 1u);
    EXPECT_EQ(run.toasts[0].at("message"),
              "⚡ Penggunaan RAM tinggi (85%). Shorthand dilewati untuk menjaga performa.");
    EXPECT_EQ(run.toasts[0].at("type"), "warning");
  }
  {
    // A threshold of 0 never bypasses.
    ShorthandRun run;
    run.ram = 99;
    run.preferences["smart_shorthand_ram_threshold"] = "0";
    run.run("sy sdh otw", 12);
    EXPECT_EQ(run.requests.size(), 1u);
  }
}

TEST(ShorthandModel, TheChoiceFollowsThresholdMemoryAndCloudModels) {
  struct Case {
    double threshold;
    double ram;
    std::vector<std::string> installed;
    std::string text_model;
    std::optional<std::string> chosen;
  };
  const Case cases[] = {
      {80, 79.9, {}, "llama3", "own"},
      {80, 80, {"llama3", "qwen-CLOUD"}, "llama3", "qwen-CLOUD"},
      {80, 80, {"llama3"}, "minimax-m2:cloud", "minimax-m2:cloud"},
      {80, 95, {"llama3"}, "llama3", std::nullopt},
      {0, 99, {}, "llama3", "own"},
      {-5, 99, {}, "llama3", "own"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(select_shorthand_model("own", c.threshold, c.ram, c.installed, c.text_model), c.chosen)
        << c.threshold << " " << c.ram;
}

TEST(ShorthandModel, SettingsFallBackWhenMissingBlankOrNotANumber) {
  std::map<std::string, std::string> stored{{"shorthand_model", "older-setting"},
                                            {"smart_shorthand_idle_timeout", "  "},
                                            {"smart_shorthand_ram_threshold", "ninety"}};
  const auto read = [&stored](std::string_view key) -> std::optional<std::string> {
    const auto found = stored.find(std::string(key));
    return found == stored.end() ? std::nullopt : std::optional(found->second);
  };
  ShorthandModelSettings settings = read_shorthand_model_settings(read);
  EXPECT_EQ(settings.model, "older-setting");
  EXPECT_EQ(settings.idle_timeout, "5s");
  EXPECT_EQ(settings.ram_threshold, 80.0);
  stored["smart_shorthand_model"] = "newer-setting";
  stored["smart_shorthand_ram_threshold"] = "92.5";
  settings = read_shorthand_model_settings(read);
  EXPECT_EQ(settings.model, "newer-setting");
  EXPECT_EQ(settings.ram_threshold, 92.5);
}

}  // namespace
}  // namespace tavrelo::engine
