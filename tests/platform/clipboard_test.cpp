#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "platform/clipboard_access.h"
#include "platform/clipboard_formats.h"
#include "platform/sim_fixture.h"

namespace tavrelo::platform::tests {
namespace {

class ClipboardTest : public SimFixture {
 protected:
  Clipboard& clipboard() { return platform_->clipboard(); }
};

TEST_F(ClipboardTest, ASessionPublishesItsChangesOnCloseAsOneSequenceStep) {
  const auto app = start_app("notepad.exe");
  const std::uint32_t before = clipboard().sequence_number();
  {
    auto session = clipboard().open(app.window);
    ASSERT_TRUE(session.ok());
    ASSERT_TRUE((*session)->empty().ok());
    ASSERT_TRUE((*session)->set(clipboard_format::kUnicodeText, encode_unicode_text("hi")).ok());
    ASSERT_TRUE((*session)->set(clipboard_format::kDib, {1, 2}).ok());
    EXPECT_EQ((*session)->formats(),
              (std::vector<ClipboardFormat>{clipboard_format::kDib, clipboard_format::kUnicodeText}));
    EXPECT_FALSE(clipboard().open(0).ok()) << "one session at a time";
  }
  EXPECT_EQ(clipboard().sequence_number(), before + 1);
  EXPECT_EQ(clipboard().owner(), app.window);
  EXPECT_TRUE(clipboard().is_format_available(clipboard_format::kUnicodeText));
  {
    auto reader = clipboard().open(0);
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ((*reader)->get(clipboard_format::kDib), (Bytes{1, 2}));
  }
  EXPECT_EQ(clipboard().sequence_number(), before + 1) << "reading changes nothing";
}

TEST_F(ClipboardTest, WritingWithoutEmptyingFirstIsRefusedOutsideASession) {
  auto session = clipboard().open(0);
  ASSERT_TRUE(session.ok());
  (*session)->close();
  EXPECT_FALSE((*session)->set(clipboard_format::kUnicodeText, {0, 0}).ok());
  EXPECT_EQ((*session)->get(clipboard_format::kUnicodeText), std::nullopt);
}

TEST_F(ClipboardTest, ALockedClipboardRefusesTheGivenNumberOfOpens) {
  desktop_->lock_clipboard(3);
  for (int attempt = 0; attempt < 3; ++attempt) EXPECT_FALSE(write_clipboard_text(clipboard(), "x").ok());
  EXPECT_TRUE(write_clipboard_text(clipboard(), "x").ok());
  EXPECT_EQ(read_clipboard_text(clipboard()).value_or(""), "x");
}

TEST_F(ClipboardTest, RegisteredFormatsKeepOneIdPerNameWhateverItsCase) {
  const auto html = clipboard().register_format("HTML Format");
  ASSERT_TRUE(html.ok());
  EXPECT_GE(*html, clipboard_format::kFirstRegistered);
  EXPECT_EQ(*clipboard().register_format("html format"), *html);
  EXPECT_NE(*clipboard().register_format("PNG"), *html);
  EXPECT_EQ(clipboard().format_name(*html), "HTML Format");
  EXPECT_EQ(clipboard().format_name(clipboard_format::kUnicodeText), std::nullopt);
  EXPECT_FALSE(clipboard().register_format("").ok());
}

TEST_F(ClipboardTest, ListenersHearEveryChangeOnTheirOwnThread) {
  std::promise<ThreadId> ready;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::pair<Message, std::thread::id>> notices;
  std::thread thread([&] {
    auto queue = std::move(platform_->messaging().open_queue()).value();
    EXPECT_TRUE(platform_->clipboard().add_format_listener(*queue).ok());
    ready.set_value(queue->thread_id());
    for (Message message = queue->get(); message.id != msg::kQuit; message = queue->get()) {
      std::lock_guard guard(mutex);
      notices.emplace_back(message, std::this_thread::get_id());
      changed.notify_all();
    }
  });
  const ThreadId listener_id = ready.get_future().get();
  ASSERT_TRUE(desktop_->set_clipboard_text("one").ok());
  ASSERT_TRUE(write_clipboard_text(clipboard(), "two").ok());
  (void)read_clipboard_text(clipboard());  // no change, no notice
  ASSERT_TRUE(write_clipboard_text(clipboard(), "three").ok());
  {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, std::chrono::seconds(10), [&] { return notices.size() >= 3; });
    ASSERT_EQ(notices.size(), 3u);
    for (const auto& [message, thread_id] : notices) {
      EXPECT_EQ(message.id, msg::kClipboardUpdate);
      EXPECT_EQ(thread_id, thread.get_id());
    }
  }
  platform_->messaging().post_thread_message(listener_id, {msg::kQuit});
  thread.join();
}

TEST_F(ClipboardTest, ListenerRegistrationCanFailAndRemovalStopsNotices) {
  auto queue = std::move(platform_->messaging().open_queue()).value();
  desktop_->fail_clipboard_listener(1);
  EXPECT_FALSE(clipboard().add_format_listener(*queue).ok());
  ASSERT_TRUE(clipboard().add_format_listener(*queue).ok());
  ASSERT_TRUE(desktop_->set_clipboard_text("a").ok());
  EXPECT_EQ(queue->peek(), (Message{msg::kClipboardUpdate, 0, 0}));
  EXPECT_TRUE(clipboard().remove_format_listener(*queue));
  ASSERT_TRUE(desktop_->set_clipboard_text("b").ok());
  EXPECT_EQ(queue->peek(), std::nullopt);
  EXPECT_FALSE(clipboard().remove_format_listener(*queue));
}

TEST_F(ClipboardTest, TextAndImagesRoundTripThroughTheAccessLayer) {
  ASSERT_TRUE(write_clipboard_text(clipboard(), "grüße 😀").ok());
  EXPECT_EQ(read_clipboard_text(clipboard()).value_or(""), "grüße 😀");
  EXPECT_FALSE(read_clipboard_image(clipboard()).ok());

  RgbaImage image{2, 2, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 9, 9, 9, 0}};
  ASSERT_TRUE(write_clipboard_image(clipboard(), image).ok());
  EXPECT_FALSE(read_clipboard_text(clipboard()).ok()) << "writing an image replaces the text";
  EXPECT_TRUE(clipboard().is_format_available(*clipboard().register_format("PNG")));
  EXPECT_TRUE(clipboard().is_format_available(clipboard_format::kDibV5));
  const auto read = read_clipboard_image(clipboard());
  ASSERT_TRUE(read.ok()) << read.error_text();
  EXPECT_EQ(*read, image);

  // Only the PNG left: the image is decoded from it.
  const ClipboardFormat png = *clipboard().register_format("PNG");
  Bytes png_bytes;
  {
    auto session = std::move(clipboard().open(0)).value();
    png_bytes = *session->get(png);
  }
  ASSERT_TRUE(desktop_->set_clipboard_content({{png, png_bytes}}).ok());
  EXPECT_EQ(read_clipboard_image(clipboard()).value_or(RgbaImage{}), image);
}

}  // namespace
}  // namespace tavrelo::platform::tests
