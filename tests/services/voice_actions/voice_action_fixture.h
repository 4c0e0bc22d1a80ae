#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "ollama/model_server_fixture.h"
#include "services/voice_actions/voice_actions.h"
#include "speech/history/speech_history_store.h"

namespace tavrelo::voice_actions::tests {

// Records what an action asked of the program. `on_emit` may move the newest session on while a
// reply streams.
class RecordingActionHost final : public VoiceActionHost {
 public:
  explicit RecordingActionHost(const Clock& clock) : clock_(clock) {}

  speech::DictationSettings current_settings;
  std::atomic<std::uint64_t> newest_session{1};
  float used_memory_percent = 40.0f;
  Result<std::string> window_picture = Error("no window picture");
  Result<std::string> screen_picture = Error("no screen picture");
  std::optional<web_search::SearchOutcome> web_results;
  std::function<void(std::string_view event)> on_emit;
  int window_captures = 0;

  speech::DictationSettings settings() override { return current_settings; }
  std::uint64_t current_session_id() override { return newest_session.load(); }
  float memory_used_percent() override { return used_memory_percent; }
  const Clock& clock() override { return clock_; }
  void emit(std::string_view event, const Json& payload) override {
    note(std::string(event) + " " + payload.dump());
    if (on_emit) on_emit(event);
  }
  Result<std::string> capture_focused_window() override {
    ++window_captures;
    return window_picture;
  }
  Result<std::string> capture_screen() override { return screen_picture; }
  std::optional<web_search::SearchOutcome> search_web(std::string_view query, std::uint64_t count) override {
    note("search [" + std::string(query) + "] " + std::to_string(count));
    return web_results;
  }
  platform::WindowHandle deliver_text(std::string_view text, std::string_view source) override {
    note("deliver [" + std::string(text) + "] from " + std::string(source));
    return 77;
  }
  void start_post_hoc_tracking(std::string_view text, std::int64_t id,
                               platform::WindowHandle window) override {
    note("track [" + std::string(text) + "] #" + std::to_string(id) + " in " + std::to_string(window));
  }
  void learn_from_dictation(std::string raw, std::string final_text, const ollama::OllamaClient&) override {
    note("learn [" + raw + "] -> [" + final_text + "]");
  }
  void show_answer_overlay() override { note("show answer"); }
  void refocus_answer_overlay_later() override { note("refocus answer"); }

  std::vector<std::string> notes() {
    std::lock_guard lock(mutex_);
    return notes_;
  }
  // The notes that start with `prefix`.
  std::vector<std::string> notes_starting(std::string_view prefix) {
    std::vector<std::string> found;
    for (const auto& line : notes())
      if (line.starts_with(prefix)) found.push_back(line);
    return found;
  }

 private:
  void note(std::string line) {
    std::lock_guard lock(mutex_);
    notes_.push_back(std::move(line));
  }
  const Clock& clock_;
  std::mutex mutex_;
  std::vector<std::string> notes_;
};

class VoiceActionTest : public testing::ModelServerTest {
 protected:
  VoiceActionRequest request(std::string raw, std::int64_t duration_ms = 6'000) {
    return VoiceActionRequest{.session_id = 1,
                              .raw_transcription = std::move(raw),
                              .category = "Messaging",
                              .duration_ms = duration_ms,
                              .target_lang = "id"};
  }

  std::vector<speech::SpeechHistoryEntry> history() {
    auto page = speech::get_speech_history({});
    EXPECT_TRUE(page.ok());
    return page.ok() ? page.value().entries : std::vector<speech::SpeechHistoryEntry>{};
  }

  std::vector<fakes::RecordedRequest> generate_requests() { return server_.requests_to("/api/generate"); }

  // A small PNG (2 × 1 pixels), as a capture would give it.
  static std::string tiny_png_base64() {
    return "iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAIAAAB7QOjdAAAADUlEQVR4nGP4zwAE/wEHAAH/4iOeWQAAAABJRU5ErkJggg==";
  }

  RecordingActionHost host_{*clock_};
};

}  // namespace tavrelo::voice_actions::tests
