#include "injection/paste_queue/paste_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clipboard/capture/capture_flags.h"
#include "clipboard/history/entry_by_id.h"
#include "clipboard/history/history_store.h"
#include "injection/key_sender.h"
#include "clipboard/support/history_fixture.h"
#include "platform/clipboard_access.h"
#include "platform/image_codec.h"
#include "platform/sim/sim_desktop.h"
#include "support/sim_platform.h"
#include "support/virtual_time_clock.h"
#include "injection/two_pixel_png.h"
#include "utils/base64.h"

namespace tavrelo::clipboard::tests {
namespace {

using std::chrono::milliseconds;

// The history on a started database and the simulated desktop with notepad in front. The step's
// pauses take no real time: each lets the desktop handle the input queued so far.
class PasteQueueTest : public HistoryTest {
 protected:
  void SetUp() override {
    HistoryTest::SetUp();
    platform_ = tavrelo::testing::make_sim_platform(desktop_folder_, clock_);
    ASSERT_TRUE(platform_);
    desktop_ = platform_->sim();
    waits_->set_on_wait([this](Clock::Duration) { desktop_->settle(); });
    keys_ = std::make_unique<KeySender>(platform_->injection(), platform_->keyboard(), waits_);
    platform::sim::AppSetup notepad;
    notepad.exe_name = "notepad.exe";
    notepad_ = desktop_->create_app(std::move(notepad)).window;
    services_.emplace(PasteStepServices{
        platform_->clipboard(),
        [this] {
          ++focus_returns;
          return target_back;
        },
        [this] { keys_->paste_chord(); },
        *waits_,
    });
  }

  void TearDown() override {
    services_.reset();
    keys_.reset();
    platform_.reset();
    HistoryTest::TearDown();
  }

  std::int64_t add_text(const std::string& text) {
    auto id = add_clipboard_entry(NewClipboardEntry{text, "Text", "notepad.exe"});
    EXPECT_TRUE(id.ok()) << id.error_text();
    return id.value_or(-1);
  }

  std::int64_t add_image(const std::string& image_data) {
    exec(
        "INSERT INTO clipboard_history (content, content_type, created_at, image_data) VALUES ('[Image "
        "copied]', "
        "'Image', '2026-01-01T00:00:00Z', '" +
        image_data + "')");
    return count("SELECT MAX(id) FROM clipboard_history");
  }

  std::int64_t use_count(std::int64_t id) {
    return count("SELECT use_count FROM clipboard_history WHERE id = " + std::to_string(id));
  }

  Result<bool> step() {
    auto answer = paste_next_queued_entry(queue_, *services_);
    desktop_->settle();
    return answer;
  }

  std::string notepad_text() { return desktop_->app_text(notepad_); }

  tavrelo::testing::TempDir desktop_folder_;
  std::unique_ptr<platform::Platform> platform_;
  platform::sim::SimDesktop* desktop_ = nullptr;
  platform::WindowHandle notepad_ = 0;
  std::shared_ptr<tavrelo::testing::VirtualTimeClock> waits_ =
      std::make_shared<tavrelo::testing::VirtualTimeClock>();
  std::unique_ptr<KeySender> keys_;
  bool target_back = true;
  int focus_returns = 0;
  PasteQueue queue_;
  std::optional<PasteStepServices> services_;
};

TEST_F(PasteQueueTest, TwoEntriesArePastedInOrderAndOnlyTheLastStepFinishesTheQueue) {
  const std::int64_t first = add_text("first ");
  const std::int64_t second = add_text("second");
  events_->clear();
  queue_.replace({first, second});

  ASSERT_EQ(step().value_or(true), false);
  EXPECT_EQ(notepad_text(), "first ");
  EXPECT_EQ(events_->count(kQueueFinishedEvent), 0u);
  // The write is known as the program's own by its sequence number, so the history skips it
  // even after the self-write flag is down again.
  EXPECT_TRUE(is_own_clipboard_write(platform_->clipboard().sequence_number()));
  EXPECT_FALSE(clipboard_self_write().load());

  ASSERT_EQ(step().value_or(false), true);
  EXPECT_EQ(notepad_text(), "first second");
  EXPECT_EQ(events_->count(kQueueFinishedEvent), 1u);
  EXPECT_EQ(use_count(first), 1);
  EXPECT_EQ(use_count(second), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM analytics_events WHERE action = 'clipboard_reused'"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM clipboard_history"), 2);
  EXPECT_GE(caches_->page_cache_drops.load(), 2) << "a cached page would show the old use count";
  // 40 ms with the flag up after the write, then 20 ms before the chord, each step.
  EXPECT_EQ(waits_->waits().at(0), milliseconds(40));
  EXPECT_EQ(waits_->waits().at(1), milliseconds(20));
}

TEST_F(PasteQueueTest, AnEmptyQueueAnswersFinishedAndDoesNothingElse) {
  ASSERT_EQ(step().value_or(false), true);
  EXPECT_EQ(events_->count(kQueueFinishedEvent), 0u);
  EXPECT_EQ(desktop_->injection_call_count(), 0u);
  EXPECT_EQ(focus_returns, 0);
}

TEST_F(PasteQueueTest, ADeletedEntryIsReportedAndLeavesTheQueue) {
  const std::int64_t kept = add_text("kept");
  queue_.replace({kept + 50, kept});

  const auto missing = step();
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error_text(), "Clipboard entry not found");
  EXPECT_EQ(queue_.queued(), std::vector<std::int64_t>{kept});
  EXPECT_EQ(desktop_->injection_call_count(), 0u);

  ASSERT_EQ(step().value_or(false), true);
  EXPECT_EQ(notepad_text(), "kept");
}

TEST_F(PasteQueueTest, AnImageIsPastedAsAnImage) {
  const std::int64_t image = add_image(png_data_url());
  queue_.replace({image});

  ASSERT_EQ(step().value_or(false), true);
  const auto pastes = desktop_->paste_log(notepad_);
  ASSERT_EQ(pastes.size(), 1u);
  EXPECT_EQ(pastes[0].format, "image");
  EXPECT_EQ(pastes[0].detail, "2x1");
  EXPECT_EQ(use_count(image), 1);
  EXPECT_TRUE(is_own_clipboard_write(platform_->clipboard().sequence_number()));
}

// Ctrl+V would paste whatever the clipboard holds: nothing is sent, nothing counted.
TEST_F(PasteQueueTest, AnImageThatCannotBeDecodedIsPassedOver) {
  ASSERT_TRUE(desktop_->set_clipboard_text("the user's copy").ok());
  for (const std::string data : {"", "data:image/png;base64,@@@@", "data:image/png;base64,AAAAAAAA"}) {
    const std::int64_t image = add_image(data);
    if (data.empty())
      exec("UPDATE clipboard_history SET image_data = NULL WHERE id = " + std::to_string(image));
    queue_.replace({image});
    events_->clear();

    ASSERT_EQ(step().value_or(false), true) << data;
    EXPECT_EQ(desktop_->injection_call_count(), 0u) << data;
    EXPECT_EQ(use_count(image), 0) << data;
    EXPECT_EQ(desktop_->clipboard_text(), "the user's copy") << data;
    EXPECT_EQ(notepad_text(), "") << data;
    EXPECT_EQ(events_->count(kQueueFinishedEvent), 1u) << data;
  }
}

TEST_F(PasteQueueTest, AWindowThatCannotBeBroughtBackGetsNothingAndKeepsItsEntry) {
  ASSERT_TRUE(desktop_->set_clipboard_text("the user's copy").ok());
  const std::int64_t entry = add_text("queued");
  queue_.replace({entry});
  target_back = false;

  const auto lost = step();
  ASSERT_FALSE(lost.ok());
  EXPECT_EQ(lost.error_text(), std::string(kPasteTargetLost));
  EXPECT_EQ(queue_.queued(), std::vector<std::int64_t>{entry});
  EXPECT_EQ(desktop_->clipboard_text(), "the user's copy");
  EXPECT_EQ(desktop_->injection_call_count(), 0u);
  EXPECT_EQ(use_count(entry), 0);
  EXPECT_EQ(events_->count(kQueueFinishedEvent), 0u);
}

TEST_F(PasteQueueTest, AClipboardThatCannotBeWrittenFailsTheStepWithoutAPaste) {
  const std::int64_t entry = add_text("queued");
  queue_.replace({entry});
  desktop_->lock_clipboard(1);

  const auto failed = step();
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error_text(), "Paste failed: The clipboard is held by another program");
  EXPECT_TRUE(queue_.queued().empty());
  EXPECT_EQ(desktop_->injection_call_count(), 0u);
  EXPECT_EQ(use_count(entry), 0);
  EXPECT_EQ(events_->count(kQueueFinishedEvent), 0u);
  EXPECT_FALSE(clipboard_self_write().load());
}

TEST(PasteQueue, KeepsOrderAndDuplicatesUntilTakenOrCleared) {
  PasteQueue queue;
  queue.replace({5, 5, 7});
  EXPECT_EQ(queue.queued(), (std::vector<std::int64_t>{5, 5, 7}));
  EXPECT_EQ(queue.take_first(), 5);
  queue.replace({9});
  EXPECT_EQ(queue.queued(), std::vector<std::int64_t>{9});
  queue.clear();
  EXPECT_EQ(queue.take_first(), std::nullopt);
  EXPECT_EQ(queue.remaining(), 0u);
}

class EntryById : public HistoryTest {};

TEST_F(EntryById, ReadsTheEntryWithItsTagsAndOpensAProtectedValue) {
  auto id = add_clipboard_entry(NewClipboardEntry{"plain", "Text", "notepad.exe"});
  ASSERT_TRUE(id.ok());
  exec("INSERT INTO clipboard_entry_tags (entry_id, tag) VALUES (" + std::to_string(*id) + ", 'a'), (" +
       std::to_string(*id) + ", 'b')");
  exec("UPDATE clipboard_history SET content = 'dpapi:terces~' WHERE id = " + std::to_string(*id));

  const auto found = get_clipboard_entry_by_id(*id);
  ASSERT_TRUE(found.ok()) << found.error_text();
  ASSERT_EQ(found->size(), 1u);
  EXPECT_EQ(found->front().content, "secret");
  ASSERT_TRUE(found->front().tags);
  std::vector<std::string> tags = *found->front().tags;
  std::sort(tags.begin(), tags.end());
  EXPECT_EQ(tags, (std::vector<std::string>{"a", "b"}));

  const auto none = get_clipboard_entry_by_id(*id + 1);
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none->empty());
}

}  // namespace
}  // namespace tavrelo::clipboard::tests
