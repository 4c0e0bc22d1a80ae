#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "speech/audio_level.h"
#include "speech/session/audio_recorder.h"
#include "speech/session/session_coordinator.h"
#include "window_model/main_thread.h"

// The two paths of a voice session that run while the user speaks: a page's sample batch (level,
// bands, append) and a shortcut press until the page hears "speech://recording-state".
namespace tavrelo::speech::bench {
namespace {

std::vector<float> tone_batch(std::size_t samples) {
  std::vector<float> batch(samples);
  for (std::size_t i = 0; i < samples; ++i) batch[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
  return batch;
}

void BM_AppendSampleBatchOf8000(benchmark::State& state) {
  AudioRecorder recorder(std::make_shared<RealClock>(), [](std::uint8_t) {});
  const std::vector<float> batch = tone_batch(8000);
  recorder.start();
  std::size_t appended = 0;
  for (auto _ : state) {
    AudioLevel level = measure_audio_level(batch);
    benchmark::DoNotOptimize(level);
    benchmark::DoNotOptimize(recorder.append_samples(batch));
    if (++appended == 3000) {  // stay below the recording's bound
      state.PauseTiming();
      (void)recorder.stop();
      recorder.start();
      appended = 0;
      state.ResumeTiming();
    }
  }
  (void)recorder.stop();
}
BENCHMARK(BM_AppendSampleBatchOf8000)->Unit(benchmark::kMicrosecond);

// Shows the overlay through a real main-thread queue served by its own thread, as the program does.
class MainThreadHost final : public SpeechSessionHost {
 public:
  explicit MainThreadHost(host::MainThread& main_thread) : main_thread_(main_thread) {}
  std::atomic<std::uint64_t> announced{0};

  DictationSettings settings() override {
    DictationSettings settings;
    settings.trigger_mode = "push_to_talk";
    return settings;
  }
  void remember_previous_foreground() override {}
  void post_show_overlay(std::uint64_t id, SpeechMode mode, const std::string& lang) override {
    (void)main_thread_.run_on_main([this, id, mode, lang] {
      emit("speech://recording-state", recording_state_payload(true, mode, lang, id));
      announced = id;
    });
  }
  void post_hide_overlay_if_current(std::uint64_t) override {}
  void emit(std::string_view, const Json& payload) override { benchmark::DoNotOptimize(payload.dump()); }
  void play_cue(std::uint8_t) override {}
  void preload_refinement_model(const DictationSettings&) override {}
  void run_action(const FinishedSession&) override {}
  void spawn(std::function<void()>) override {}

 private:
  host::MainThread& main_thread_;
};

void BM_ShortcutPressToRecordingState(benchmark::State& state) {
  host::MainThread main_thread;
  std::jthread loop([&main_thread] { main_thread.run(); });
  auto clock = std::make_shared<RealClock>();
  MainThreadHost host(main_thread);
  SpeechSessionState sessions(clock);
  AudioRecorder recorder(clock, [](std::uint8_t) {});
  SpeechSessionCoordinator coordinator(host, sessions, recorder, clock);
  for (auto _ : state) {
    coordinator.handle_speech_shortcut(SpeechMode::dictate, false);
    const std::uint64_t id = sessions.current_session_id();
    while (host.announced.load() != id) std::this_thread::yield();
  }
  (void)recorder.stop();
  main_thread.quit();
}
BENCHMARK(BM_ShortcutPressToRecordingState)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavrelo::speech::bench
