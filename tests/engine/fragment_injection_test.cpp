#include "engine/fragment_injection.h"

#include <gtest/gtest.h>

#include "support/key_timeline.h"
#include "variable/template/fragments.h"

namespace tavrelo::engine {
namespace {

using clipboard::Key;
using Lines = std::vector<std::string>;

// Notes every injector operation in the key timeline, so that its order against typed keys shows.
class FragmentInjector final : public clipboard::Injector {
 public:
  explicit FragmentInjector(testing::KeyTimeline& timeline) : timeline_(timeline) {}

  void erase_typed_chars(std::size_t count) override { note("erase " + std::to_string(count)); }
  void inject_text(std::string_view text) override { note("paste " + std::string(text)); }
  void inject_image(std::string_view) override { note("image"); }
  void inject_text_and_image(std::string_view, std::string_view) override { note("text and image"); }
  void inject_text_with_caret(std::string_view, std::int32_t) override { note("text with caret"); }
  void inject_file(std::string_view) override { note("file"); }
  void inject_html(std::string_view) override { note("html"); }
  void press_key(Key key) override { note("key " + std::to_string(clipboard::key_to_vk(key))); }
  void press_chord(std::span<const Key> modifiers, Key key) override {
    std::string line = "chord";
    for (Key modifier : modifiers) line += " " + std::to_string(clipboard::key_to_vk(modifier));
    note(line + " + " + std::to_string(clipboard::key_to_vk(key)));
  }
  void move_caret_left(std::size_t count) override { note("left " + std::to_string(count)); }
  void move_caret_right(std::size_t count) override { note("right " + std::to_string(count)); }
  bool move_caret_by_automation(std::int32_t offset) override {
    note("automation " + std::to_string(offset));
    return automation_moves;
  }
  void send_copy_chord() override { note("copy"); }

  bool automation_moves = false;

 private:
  void note(std::string line) { timeline_.note(std::move(line)); }
  testing::KeyTimeline& timeline_;
};

// A model server that answers with fixed pieces, or fails; `before_piece` runs before each.
class ScriptedCompletions final : public AiCompletionSource {
 public:
  Status stream_completion(const std::string& prompt, const std::string& system,
                           const CompletionPieceHandler& on_piece) override {
    prompts.push_back(prompt);
    last_system = system;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (before_piece) before_piece(i);
      ++delivered;
      if (!on_piece(pieces[i])) return {};
    }
    if (failure) return Error(*failure);
    return {};
  }

  std::vector<std::string> pieces;
  std::optional<std::string> failure;
  std::function<void(std::size_t)> before_piece;
  std::vector<std::string> prompts;
  std::string last_system;
  std::size_t delivered = 0;
};

class FragmentInjection : public ::testing::Test {
 protected:
  std::string inject(std::string_view text, std::optional<std::int32_t> caret = std::nullopt) {
    return inject_fragments(text, caret, FragmentTargets{injector_, timeline_.keys, ai_, cancel_, [this] {
                                                           return foreground_.load();
                                                         }});
  }

  static std::string marker(std::string_view tag, std::string_view payload) {
    return std::string(1, '\0') + std::string(tag) + std::string(payload) + std::string(1, '\0');
  }

  // The lines that type `text` (ASCII) key by key.
  static Lines typed(std::string_view text) {
    Lines lines;
    for (char ch : text) {
      char unit[8];
      std::snprintf(unit, sizeof unit, "%04X", static_cast<unsigned>(ch));
      lines.push_back(std::string("u+") + unit + " u-" + unit);
      lines.push_back("wait 2");
    }
    return lines;
  }

  static Lines placeholder() {
    return {"u+2728 u-2728", "wait 2", "u+002E u-002E", "wait 2",
            "u+002E u-002E", "wait 2", "u+002E u-002E", "wait 2"};
  }

  static Lines backspaces(int count) {
    Lines lines;
    for (int i = 0; i < count; ++i) lines.insert(lines.end(), {"v8", "wait 1", "^8"});
    return lines;
  }

  static Lines join(std::initializer_list<Lines> parts) {
    Lines out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
  }

  testing::KeyTimeline timeline_;
  FragmentInjector injector_{timeline_};
  ScriptedCompletions ai_;
  std::atomic<bool> cancel_{false};
  std::atomic<platform::WindowHandle> foreground_{0x100};
};

TEST_F(FragmentInjection, NothingForEmptyTextWithoutCaret) {
  EXPECT_EQ(inject(""), "");
  EXPECT_TRUE(timeline_.lines().empty());
  EXPECT_EQ(inject("", 0), "");
  EXPECT_TRUE(timeline_.lines().empty()) << "an offset of 0 moves nothing";
}

TEST_F(FragmentInjection, KeysChordsDelaysAndTextRunInOrder) {
  const std::string text = "Dear" + marker("FRAGKEY:", "tab:2") + marker("FRAGDELAY:", "250") + "x" +
                           marker("FRAGSHORTCUT:", "ctrl+shift+v") + marker("FRAGKEY:", "enter");
  EXPECT_EQ(inject(text), "Dearx");
  EXPECT_EQ(timeline_.lines(),
            (Lines{"paste Dear", "key 9", "key 9", "wait 250", "paste x", "chord 162 160 + 86", "key 13"}));
}

TEST_F(FragmentInjection, DelayTooLongForTheClockIsStillAWait) {
  EXPECT_EQ(inject(marker("FRAGDELAY:", "18446744073709551615") + "x"), "x");
  const Lines lines = timeline_.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("wait ") && std::stoll(lines[0].substr(5)) > 0) << lines[0];
  EXPECT_EQ(lines[1], "paste x");
}

TEST_F(FragmentInjection, CaretFallsBackToArrowKeysWhenAutomationDeclines) {
  EXPECT_EQ(inject("hello world", -5), "hello world");
  EXPECT_EQ(timeline_.lines(), (Lines{"paste hello world", "automation -5", "left 5"}));

  testing::KeyTimeline moved_timeline;
  FragmentInjector automation{moved_timeline};
  automation.automation_moves = true;
  inject_fragments("ab", 2,
                   FragmentTargets{automation, moved_timeline.keys, ai_, cancel_, [] { return 1ull; }});
  EXPECT_EQ(moved_timeline.lines(), (Lines{"paste ab", "automation 2"}));
}

TEST_F(FragmentInjection, AnswerReplacesThePlaceholderAndTextAroundItIsTyped) {
  ai_.pieces = {"Hi", " there"};
  const std::string text = "A" + variable::ai_marker("greet") + "B";
  EXPECT_EQ(inject(text), "AHi thereB");
  EXPECT_EQ(ai_.prompts, (std::vector<std::string>{"greet"}));
  EXPECT_EQ(ai_.last_system, kAiFragmentSystemPrompt);
  EXPECT_EQ(kAiFragmentSystemPrompt.size(), 483u);
  EXPECT_EQ(timeline_.lines(),
            join({typed("A"), placeholder(), backspaces(4), typed("Hi"), typed(" there"), typed("B")}));
  EXPECT_FALSE(cancel_.load());
}

TEST_F(FragmentInjection, UnreachableServerErasesThePlaceholder) {
  ai_.failure = "error sending request";
  EXPECT_EQ(inject(variable::ai_marker("anything")), "");
  EXPECT_EQ(timeline_.lines(), join({placeholder(), backspaces(4)}));
}

TEST_F(FragmentInjection, SwitchingWindowsStopsTypingAtTheNextPieceAndLaterFragmentsStillRun) {
  ai_.pieces = {"one", "two", "three"};
  ai_.before_piece = [this](std::size_t index) {
    if (index == 1) foreground_ = 0x200;
  };
  const std::string text = variable::ai_marker("count") + marker("FRAGKEY:", "enter");
  EXPECT_EQ(inject(text), "one");
  EXPECT_EQ(ai_.delivered, 2u) << "reading stops at the piece that saw the change";
  EXPECT_TRUE(cancel_.load());
  EXPECT_EQ(timeline_.lines(), join({placeholder(), backspaces(4), typed("one"), {"key 13"}}));
}

TEST_F(FragmentInjection, EscapeBeforeTheFirstPieceStillRemovesThePlaceholder) {
  ai_.pieces = {"late"};
  ai_.before_piece = [this](std::size_t) { cancel_ = true; };
  EXPECT_EQ(inject(variable::ai_marker("p")), "");
  EXPECT_EQ(timeline_.lines(), join({placeholder(), backspaces(4)}));
}

TEST_F(FragmentInjection, HeldModifiersAreLiftedAroundThePlaceholder) {
  timeline_.held = {platform::vk::kRightShift};
  ai_.failure = "down";
  inject(variable::ai_marker("p"));
  EXPECT_EQ(timeline_.lines(),
            join({{"^161", "wait 5"}, placeholder(), {"v161", "^161", "wait 5"}, backspaces(4), {"v161"}}));
}

}  // namespace
}  // namespace tavrelo::engine
