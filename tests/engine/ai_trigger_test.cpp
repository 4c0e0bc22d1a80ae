#include "engine/ai_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/virtual_time_clock.h"

namespace tavrelo::engine {
namespace {

using testing::VirtualTimeClock;

// Only the erase is expected of an AI trigger; anything typed would be a fault.
class EraseOnlyInjector : public clipboard::Injector {
 public:
  void erase_typed_chars(std::size_t count) override { steps.push_back("erase " + std::to_string(count)); }
  void inject_text(std::string_view) override { steps.push_back("typed"); }
  void inject_image(std::string_view) override { steps.push_back("typed"); }
  void inject_text_and_image(std::string_view, std::string_view) override { steps.push_back("typed"); }
  void inject_text_with_caret(std::string_view, std::int32_t) override { steps.push_back("typed"); }
  void inject_file(std::string_view) override { steps.push_back("typed"); }
  void inject_html(std::string_view) override { steps.push_back("typed"); }
  void press_key(clipboard::Key) override { steps.push_back("typed"); }
  void press_chord(std::span<const clipboard::Key>, clipboard::Key) override { steps.push_back("typed"); }
  void move_caret_left(std::size_t) override {}
  void move_caret_right(std::size_t) override {}
  bool move_caret_by_automation(std::int32_t) override { return false; }
  void send_copy_chord() override {}

  std::vector<std::string> steps;
};

class RecordingWindows : public AiPromptWindows {
 public:
  bool chatbot_exists() override { return exists; }
  Status create_chatbot() override {
    steps.push_back("create");
    if (!creation.ok()) return creation;
    exists = true;
    return {};
  }
  void show_and_focus_chatbot() override { steps.push_back("show+focus"); }
  void emit_all(std::string_view event, const Json& payload) override {
    steps.push_back("emit " + std::string(event) + " " + payload.dump());
  }
  void park_prompt(Json prompt) override { steps.push_back("park " + prompt.dump()); }

  bool exists = false;
  Status creation;
  std::vector<std::string> steps;
};

trigger::AiPromptRequest request() {
  trigger::AiPromptRequest request;
  request.prompt = "Explain";
  request.keyword = ";ex";
  request.name = "Explain";
  request.erase_count = 4;
  return request;
}

constexpr const char* kPrompt = R"({"prompt":"Explain","keyword":";ex","name":"Explain"})";

TEST(AiTrigger, AnOpenCompanionGetsThePromptAsAnEventAndNothingIsParked) {
  EraseOnlyInjector injector;
  VirtualTimeClock clock;
  RecordingWindows windows;
  windows.exists = true;
  handle_ai_trigger(request(), injector, clock, &windows);
  EXPECT_EQ(injector.steps, std::vector<std::string>{"erase 4"});
  EXPECT_EQ(windows.steps, (std::vector<std::string>{"show+focus", std::string("emit ai-prompt-trigger ") + kPrompt}));
}

TEST(AiTrigger, WithoutTheWindowThePromptIsParkedTheWindowBuiltAndNoEventSent) {
  EraseOnlyInjector injector;
  VirtualTimeClock clock;
  RecordingWindows windows;
  handle_ai_trigger(request(), injector, clock, &windows);
  EXPECT_EQ(injector.steps, std::vector<std::string>{"erase 4"});
  EXPECT_EQ(windows.steps, (std::vector<std::string>{std::string("park ") + kPrompt, "create", "show+focus"}));
  // 20 ms after the erase, 100 ms before showing the new window.
  EXPECT_EQ(clock.waits(), (std::vector<Clock::Duration>{std::chrono::milliseconds(20), std::chrono::milliseconds(100)}));
}

TEST(AiTrigger, AFailedWindowKeepsTheParkedPromptAndWithoutWindowsOnlyTheKeywordGoes) {
  EraseOnlyInjector injector;
  VirtualTimeClock clock;
  RecordingWindows windows;
  windows.creation = Error("no display");
  handle_ai_trigger(request(), injector, clock, &windows);
  EXPECT_EQ(windows.steps, (std::vector<std::string>{std::string("park ") + kPrompt, "create"}));

  EraseOnlyInjector alone;
  handle_ai_trigger(request(), alone, clock, nullptr);
  EXPECT_EQ(alone.steps, std::vector<std::string>{"erase 4"});
}

}  // namespace
}  // namespace tavrelo::engine
