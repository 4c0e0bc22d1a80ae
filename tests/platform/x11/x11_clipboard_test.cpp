#include "platform/x11/x11_clipboard.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <thread>

#include "platform/clipboard_access.h"
#include "platform/clipboard_formats.h"
#include "platform/image_codec.h"
#include "platform/sim/facilities/sim_messaging.h"
#include "platform/sim/model/desktop_core.h"
#include "platform/x11/desktop_tools.h"
#include "support/temp_dir.h"
#include "support/xvfb_display.h"

namespace tavrelo::platform::x11 {
namespace {

using testing::bytes_of;
using testing::eventually;
using testing::xclip_get;
using testing::xclip_put;

class X11ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::shared_xvfb_display().running());
    auto queue = messaging_.open_queue();
    ASSERT_TRUE(queue.ok()) << queue.error_text();
    queue_ = std::move(queue).value();
    auto clipboard = X11Clipboard::open(testing::shared_xvfb_display().name(), messaging_, clock_);
    ASSERT_TRUE(clipboard.ok()) << clipboard.error_text();
    clipboard_ = std::move(clipboard).value();
    ASSERT_TRUE(clipboard_->add_format_listener(*queue_).ok());
  }

  // Counts the change notices that have reached the listener queue so far.
  int updates() {
    while (const auto message = queue_->peek())
      if (message->id == msg::kClipboardUpdate) ++updates_;
    return updates_;
  }

  ClipboardFormat html() { return *clipboard_->register_format(clipboard_format::kHtmlName); }

  std::shared_ptr<Clock> clock_ = std::make_shared<RealClock>();
  sim::DesktopCore core_{clock_};
  sim::SimMessaging messaging_{core_};
  std::unique_ptr<MessageQueue> queue_;
  std::unique_ptr<X11Clipboard> clipboard_;
  int updates_ = 0;
};

TEST_F(X11ClipboardTest, TextFromAnotherProgramIsReadAndCountedOnce) {
  const std::uint32_t before = clipboard_->sequence_number();
  ASSERT_TRUE(xclip_put("Grüße 👋 from xclip"));
  ASSERT_TRUE(eventually([&] { return updates() == 1; }));
  EXPECT_EQ(clipboard_->sequence_number(), before + 1);
  EXPECT_NE(clipboard_->owner(), 0u);
  EXPECT_TRUE(clipboard_->is_format_available(clipboard_format::kUnicodeText));
  EXPECT_FALSE(clipboard_->is_format_available(html()));
  const auto text = read_clipboard_text(*clipboard_);
  ASSERT_TRUE(text.ok()) << text.error_text();
  EXPECT_EQ(*text, "Grüße 👋 from xclip");
}

TEST_F(X11ClipboardTest, OwnChangeIsNumberedAtCloseAndNotifiedOnce) {
  const std::uint32_t before = clipboard_->sequence_number();
  ASSERT_TRUE(write_clipboard_text(*clipboard_, "ours").ok());
  EXPECT_EQ(clipboard_->sequence_number(), before + 1);
  // The server reports our ownership too; once another program's change has been heard, our
  // own report has been too, and it must not have counted twice.
  ASSERT_TRUE(xclip_put("theirs"));
  ASSERT_TRUE(eventually([&] { return clipboard_->sequence_number() == before + 2; }));
  EXPECT_EQ(updates(), 2);
  EXPECT_EQ(*read_clipboard_text(*clipboard_), "theirs");
}

TEST_F(X11ClipboardTest, OwnTextHtmlAndFilesAreServedToOtherPrograms) {
  {
    auto session = clipboard_->open(0);
    ASSERT_TRUE(session.ok());
    ASSERT_TRUE((*session)->empty().ok());
    ASSERT_TRUE(put_clipboard_text(**session, "Hello ü").ok());
    ASSERT_TRUE((*session)->set(html(), bytes_of(layout_from_html("<b>Hello</b>"))).ok());
    ASSERT_TRUE((*session)->set(clipboard_format::kFileDrop, encode_file_drop({u"/tmp/a b.txt"})).ok());
  }
  EXPECT_EQ(xclip_get(), "Hello ü");
  EXPECT_EQ(xclip_get("text/html"), "<b>Hello</b>");
  EXPECT_EQ(xclip_get("text/uri-list"), "file:///tmp/a%20b.txt\r\n");
  const auto targets = xclip_get("TARGETS");
  ASSERT_TRUE(targets);
  for (const char* target : {"TARGETS", "UTF8_STRING", "STRING", "text/html", "text/uri-list"})
    EXPECT_NE(targets->find(target), std::string::npos) << target;
  // Reading back our own content needs no conversion.
  EXPECT_EQ(*read_clipboard_text(*clipboard_), "Hello ü");
}

TEST_F(X11ClipboardTest, HtmlAndPngFromAnotherProgramTakeTheInterfaceLayouts) {
  ASSERT_TRUE(xclip_put("<i>hi</i>", "text/html"));
  ASSERT_TRUE(eventually([&] { return clipboard_->is_format_available(html()); }));
  {
    auto session = clipboard_->open(0);
    ASSERT_TRUE(session.ok());
    const auto layout = (*session)->get(html());
    ASSERT_TRUE(layout);
    EXPECT_EQ(html_from_layout(testing::text_of(*layout)), "<i>hi</i>");
  }
  const RgbaImage image{3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 0x7F)};
  const Bytes png = *encode_png(image);
  ASSERT_TRUE(xclip_put(testing::text_of(png), "image/png"));
  ASSERT_TRUE(eventually([&] { return clipboard_->is_format_available(clipboard_format::kDibV5); }));
  const auto read = read_clipboard_image(*clipboard_);
  ASSERT_TRUE(read.ok()) << read.error_text();
  EXPECT_EQ(*read, image);
}

TEST_F(X11ClipboardTest, OwnImageIsServedAsPng) {
  const RgbaImage image{4, 3, std::vector<std::uint8_t>(4 * 3 * 4, 0xC8)};
  ASSERT_TRUE(write_clipboard_image(*clipboard_, image).ok());
  const auto png = xclip_get("image/png");
  ASSERT_TRUE(png);
  EXPECT_EQ(*decode_image(bytes_of(*png)), image);
}

TEST_F(X11ClipboardTest, LargeDataTravelsInIncrementsBothWays) {
  std::string large(3 * SelectionServer::kIncrementSize + 17, 'x');
  for (std::size_t i = 0; i < large.size(); i += 101) large[i] = static_cast<char>('a' + i % 26);
  ASSERT_TRUE(write_clipboard_text(*clipboard_, large).ok());
  EXPECT_EQ(xclip_get(), large);

  const std::string theirs = large.substr(1) + "!";
  ASSERT_TRUE(xclip_put(theirs));
  ASSERT_TRUE(eventually([&] { return updates() == 2; }));
  EXPECT_EQ(*read_clipboard_text(*clipboard_), theirs);
}

TEST_F(X11ClipboardTest, OneSessionAtATime) {
  auto first = clipboard_->open(0);
  ASSERT_TRUE(first.ok());
  const auto second = clipboard_->open(0);
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.error_text(), "The clipboard is held by another program");
  (*first)->close();
  EXPECT_EQ((*first)->empty().error_text(), "The clipboard is not open");
  EXPECT_TRUE(clipboard_->open(0).ok());
}

// xclip in the foreground with the bytes of `data`, owning the selection until it ends or loses it.
class OwningXclip {
 public:
  OwningXclip(const std::string& data, const std::string& target) {
    std::ofstream(dir_ / "data", std::ios::binary) << data;
    const auto pid = testing::command_output("xclip -quiet -selection clipboard -i -t '" + target + "' '" +
                                             (dir_ / "data").string() + "' >/dev/null 2>&1 & echo $!");
    if (pid) pid_ = std::stoi(*pid);
  }
  ~OwningXclip() { end(); }
  void end() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    while (::kill(pid_, 0) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    pid_ = -1;
  }

 private:
  testing::TempDir dir_;
  pid_t pid_ = -1;
};

TEST_F(X11ClipboardTest, ACopyOutlivesTheProgramItWasMadeInUnnoticed) {
  const RgbaImage image{2, 2, std::vector<std::uint8_t>(2 * 2 * 4, 0x40)};
  struct Copy {
    const char* target;
    std::string data;
  };
  for (const Copy& copy :
       {Copy{"UTF8_STRING", "Grüße, kept"}, Copy{"image/png", text_of(*encode_png(image))}}) {
    SCOPED_TRACE(copy.target);
    const int changes = updates();
    OwningXclip xclip(copy.data, copy.target);
    ASSERT_TRUE(eventually([&] { return updates() == changes + 1; }));
    const std::uint32_t copied = clipboard_->sequence_number();
    ASSERT_TRUE(eventually([&] { return clipboard_->keeps_current_content(); }));
    xclip.end();
    ASSERT_TRUE(eventually([&] { return xclip_get(copy.target) == copy.data; }));
    EXPECT_EQ(clipboard_->sequence_number(), copied);
    EXPECT_EQ(updates(), changes + 1);
  }
  // Taken over, the image is still readable as one.
  EXPECT_EQ(*read_clipboard_image(*clipboard_), image);
}

TEST_F(X11ClipboardTest, ASelectionEmptiedOnPurposeStaysEmpty) {
  OwningXclip xclip("to be cleared", "UTF8_STRING");
  ASSERT_TRUE(eventually([&] { return clipboard_->keeps_current_content(); }));
  const std::uint32_t copied = clipboard_->sequence_number();
  auto clearer = X11Connection::open(testing::shared_xvfb_display().name(), "the test");
  ASSERT_TRUE(clearer.ok());
  XSetSelectionOwner((*clearer)->display(), (*clearer)->atom("CLIPBOARD"), None, CurrentTime);
  XSync((*clearer)->display(), False);
  ASSERT_TRUE(eventually([&] { return clipboard_->sequence_number() == copied + 1; }));
  xclip.end();
  EXPECT_EQ(clipboard_->owner(), 0u);
  EXPECT_FALSE(read_clipboard_text(*clipboard_).ok());
}

TEST_F(X11ClipboardTest, EndingGivesTheSelectionUpInsteadOfLeavingADeadOwner) {
  ASSERT_TRUE(write_clipboard_text(*clipboard_, "short-lived").ok());
  const WindowHandle ours = clipboard_->owner();
  ASSERT_NE(ours, 0u);
  clipboard_.reset();
  auto watcher = X11Connection::open(testing::shared_xvfb_display().name(), "the test");
  ASSERT_TRUE(watcher.ok());
  EXPECT_EQ(XGetSelectionOwner((*watcher)->display(), (*watcher)->atom("CLIPBOARD")),
            static_cast<Window>(None));
}

}  // namespace
}  // namespace tavrelo::platform::x11
