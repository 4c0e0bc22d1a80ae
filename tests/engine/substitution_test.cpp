#include "engine/substitution.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "engine/case_adaptation.h"
#include "platform/clipboard_access.h"
#include "platform/platform.h"
#include "support/temp_dir.h"
#include "support/virtual_time_clock.h"

namespace tavrelo::engine {
namespace {

using namespace std::chrono_literals;
using snippets::ContentType;

// Records what the engine sends; a copy chord makes the application copy its selection.
class SubstitutionInjector : public clipboard::Injector {
 public:
  explicit SubstitutionInjector(platform::Clipboard& clipboard) : clipboard_(clipboard) {}
  void erase_typed_chars(std::size_t count) override { log.push_back("erase " + std::to_string(count)); }
  void inject_text(std::string_view text) override { log.push_back("text " + std::string(text)); }
  void inject_image(std::string_view image) override { log.push_back("image " + std::string(image)); }
  void inject_text_and_image(std::string_view, std::string_view) override { log.push_back("text+image"); }
  void inject_text_with_caret(std::string_view text, std::int32_t) override {
    log.push_back("caret " + std::string(text));
  }
  void inject_file(std::string_view path) override { log.push_back("file " + std::string(path)); }
  void inject_html(std::string_view) override { log.push_back("html"); }
  void press_key(clipboard::Key) override {}
  void press_chord(std::span<const clipboard::Key>, clipboard::Key) override {}
  void move_caret_left(std::size_t) override {}
  void move_caret_right(std::size_t) override {}
  bool move_caret_by_automation(std::int32_t) override { return false; }
  void send_copy_chord() override {
    log.push_back("copy");
    (void)platform::write_clipboard_text(clipboard_, "selected words");
  }

  std::vector<std::string> log;

 private:
  platform::Clipboard& clipboard_;
};

class SubstitutionTest : public ::testing::Test {
 protected:
  SubstitutionTest() {
    platform::PlatformOptions options;
    options.data_dir = temp_ / "data";
    options.profile_root = temp_ / "profile";
    options.clock = clock_;
    platform_ = std::move(platform::make_platform("sim", std::move(options))).value();
    keys_ = std::make_unique<clipboard::KeySender>(platform_->injection(), platform_->keyboard(), clock_);
    injector_ = std::make_unique<SubstitutionInjector>(platform_->clipboard());
  }

  SubstitutionServices services() {
    SubstitutionServices s{*injector_, *keys_, platform_->clipboard(), *clock_};
    s.evaluate = [this](std::string_view text,
                        const variable::CaptureContext& capture) -> Result<variable::EvaluationResult> {
      captured_ = capture;
      if (text == "broken") return make_error("bad template");
      return variable::EvaluationResult{std::string(text), std::nullopt};
    };
    s.resolve_input_variables = [this](std::string_view) -> Result<std::string> {
      if (cancel_input_) return make_error("Input variable session was cancelled");
      return std::string("answered");
    };
    s.record_usage = [this](const UsageRecord& record) { recorded_.push_back(record); };
    s.take_delivered_chars = [this]() -> std::optional<std::size_t> {
      if (edit_delivered_) return std::nullopt;
      return std::exchange(delivered_chars_, 0);
    };
    s.leave_text_on_clipboard = [this](std::string_view text, std::uint32_t) {
      clipboard_output_.emplace_back(text);
    };
    s.read_preference = [this](std::string_view key) -> std::optional<std::string> {
      const auto it = preferences_.find(std::string(key));
      return it == preferences_.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    return s;
  }

  trigger::SubstitutionRequest request(std::string text, ContentType type = ContentType::Text) {
    trigger::SubstitutionRequest r;
    r.snippet.uuid = "u1";
    r.snippet.name = "Signature";
    r.snippet.keyword = "sig";
    r.snippet.snippet = std::move(text);
    r.snippet.content_type = type;
    return r;
  }

  SubstitutionOutcome run(const trigger::SubstitutionRequest& r) {
    auto s = services();
    return run_substitution(r, s);
  }

  tavrelo::testing::TempDir temp_;
  std::shared_ptr<tavrelo::testing::VirtualTimeClock> clock_ =
      std::make_shared<tavrelo::testing::VirtualTimeClock>();
  std::unique_ptr<platform::Platform> platform_;
  std::unique_ptr<clipboard::KeySender> keys_;
  std::unique_ptr<SubstitutionInjector> injector_;
  std::map<std::string, std::string> preferences_;
  std::vector<UsageRecord> recorded_;
  std::vector<std::string> clipboard_output_;
  variable::CaptureContext captured_;
  bool cancel_input_ = false;
  std::size_t delivered_chars_ = 0;  // typed into the application while a form showed
  bool edit_delivered_ = false;      // Enter or a caret move reached it before the erase
};

TEST_F(SubstitutionTest, ErasesTheKeywordItsSpaceAndWhatWasTypedAheadThenInjects) {
  struct Case {
    bool trailing_space;
    std::string typed_ahead;
    bool manual;
    std::vector<std::string> expected;
    std::size_t delivered = 0;
  };
  const Case cases[] = {
      {false, "", false, {"erase 3", "text Best regards"}},
      {true, "", false, {"erase 4", "text Best regards"}},
      {true, "x\xC3\xA9", false, {"erase 6", "text Best regards"}},
      {true, "x", false, {"erase 7", "text Best regards"}, 2},
      {false, "", true, {"text Best regards"}},
  };
  for (const Case& c : cases) {
    injector_->log.clear();
    delivered_chars_ = c.delivered;
    auto r = request("Best regards");
    r.trailing_space = c.trailing_space;
    r.typed_ahead = c.typed_ahead;
    r.is_manual = c.manual;
    const auto outcome = run(r);
    EXPECT_EQ(injector_->log, c.expected);
    EXPECT_EQ(outcome.erased, !c.manual);
  }
}

TEST_F(SubstitutionTest, AnEditThatReachedTheApplicationBeforeTheEraseLeavesTheKeywordAsTyped) {
  edit_delivered_ = true;
  const auto outcome = run(request("Best regards"));
  EXPECT_TRUE(injector_->log.empty()) << "neither erased nor typed";
  EXPECT_FALSE(outcome.erased);
  EXPECT_TRUE(recorded_.empty()) << "no use counted";
}

TEST_F(SubstitutionTest, TakesTheUseBeforeErasingAndWaitsTheEraseDelay) {
  preferences_["substitution_erase_delay_ms"] = "abc";
  const auto outcome = run(request("Best regards"));
  EXPECT_EQ(outcome.final_text, "Best regards");
  ASSERT_EQ(recorded_.size(), 1u);
  EXPECT_EQ(recorded_[0].uuid, "u1");
  EXPECT_EQ(recorded_[0].final_text, "Best regards");
  // Stamped before the erase and its delay, though handed on after the injection.
  EXPECT_GE(clock_->now() - recorded_[0].triggered_at, 15ms);
  const auto waits = clock_->waits();
  EXPECT_NE(std::find(waits.begin(), waits.end(), std::chrono::duration_cast<Clock::Duration>(15ms)),
            waits.end());
}

TEST_F(SubstitutionTest, ACancelledInputFormLeavesTheKeywordAndRecordsNothing) {
  cancel_input_ = true;
  const auto outcome = run(request("Dear #{input:name}"));
  EXPECT_EQ(outcome.final_text, "");
  EXPECT_FALSE(outcome.erased);
  EXPECT_TRUE(injector_->log.empty());
  EXPECT_TRUE(recorded_.empty());
}

TEST_F(SubstitutionTest, AnEvaluationErrorInjectsTheTextAsWritten) {
  run(request("broken"));
  EXPECT_EQ(injector_->log.back(), "text broken");
}

TEST_F(SubstitutionTest, CaseFollowsTheTypedKeyword) {
  auto r = request("hello wORLD");
  r.case_style = trigger::CaseStyle::TitleCase;
  EXPECT_EQ(run(r).final_text, "Hello World");
  r.case_style = trigger::CaseStyle::Uppercase;
  EXPECT_EQ(run(r).final_text, "HELLO WORLD");
}

TEST_F(SubstitutionTest, TheExpandedTextStaysOnTheClipboardUnlessSwitchedOffOrNotText) {
  run(request("Best regards"));
  EXPECT_EQ(clipboard_output_, (std::vector<std::string>{"Best regards"}));
  preferences_["snippet_output_to_clipboard"] = "false";
  run(request("Best regards"));
  EXPECT_EQ(clipboard_output_.size(), 1u);
  preferences_.clear();
  run(request("Best regards", ContentType::File));
  EXPECT_EQ(clipboard_output_.size(), 1u);
}

TEST_F(SubstitutionTest, ClipboardAndSelectionAreCapturedAndTheClipboardIsPutBack) {
  ASSERT_TRUE(platform::write_clipboard_text(platform_->clipboard(), "before").ok());
  run(request("#{clipboard} / #{selection}"));
  EXPECT_EQ(captured_.clipboard, std::optional<std::string>("before"));
  EXPECT_EQ(captured_.selection, std::optional<std::string>("selected words"));
  EXPECT_EQ(platform::read_clipboard_text(platform_->clipboard()).value(), "before");
  EXPECT_EQ(injector_->log.front(), "copy");
}

TEST_F(SubstitutionTest, LiteralTextIsInjectedAsGivenWithoutCapturesInputsOrEvaluation) {
  ASSERT_TRUE(platform::write_clipboard_text(platform_->clipboard(), "before").ok());
  std::string text = "#{clipboard} #{selection} #{input:name} broken";
  text += std::string("\0FRAGKEY:enter\0", 15);
  auto r = request(text);
  r.is_manual = true;
  r.literal_text = true;
  r.caret_offset = -2;
  auto s = services();
  std::vector<std::pair<std::string, std::optional<std::int32_t>>> injected;
  s.inject_fragments = [&injected](std::string_view given, std::optional<std::int32_t> caret) {
    injected.emplace_back(given, caret);
    return std::string(given);
  };
  s.evaluate = [](std::string_view, const variable::CaptureContext&) -> Result<variable::EvaluationResult> {
    ADD_FAILURE() << "literal text was evaluated";
    return variable::EvaluationResult{"evaluated", std::nullopt};
  };
  s.resolve_input_variables = [](std::string_view) -> Result<std::string> {
    ADD_FAILURE() << "literal text asked for input";
    return std::string("answered");
  };
  run_substitution(r, s);
  // No copy chord for a selection, and no NUL left to open a key step.
  EXPECT_TRUE(injector_->log.empty());
  const std::pair<std::string, std::optional<std::int32_t>> expected{
      "#{clipboard} #{selection} #{input:name} brokenFRAGKEY:enter", -2};
  EXPECT_EQ(injected, (std::vector{expected}));
  EXPECT_EQ(recorded_.size(), 1u);
}

TEST_F(SubstitutionTest, AnAttachmentListWinsOverTheContentType) {
  auto r = request("caption", ContentType::Image);
  r.snippet.image_data = "data:image/png;base64,AAAA";
  r.snippet.attachments = R"([{"id":"a1","type":"image","file_name":"x.png","order":0,"image_data":"QkJC"}])";
  run(r);
  EXPECT_EQ(injector_->log, (std::vector<std::string>{"erase 3", "text caption", "image QkJC"}));
}

TEST(AdaptCase, UsesFullUnicodeMappings) {
  EXPECT_EQ(adapt_case("stra\xC3\x9F"
                       "e",
                       trigger::CaseStyle::Uppercase),
            "STRASSE");
  EXPECT_EQ(adapt_case("\xC3\xA9t\xC3\xA9 ICI\tl\xC3\xA0", trigger::CaseStyle::TitleCase),
            "\xC3\x89t\xC3\xA9 Ici\tL\xC3\xA0");
  EXPECT_EQ(adapt_case("As Is", trigger::CaseStyle::Original), "As Is");
}

}  // namespace
}  // namespace tavrelo::engine
