#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gtk_windows_fixture.h"
#include "support/xtest_typer.h"

namespace tavrelo::host {
namespace {

using namespace std::chrono_literals;
using tests::eventually;

// The fixture's page of fields in a window under a window manager, the first field clicked; keys
// and clicks come through XTEST as a person's do.
class InputOrderTest : public tests::GtkWindowsTest {
 protected:
  void SetUp() override {
#ifdef TAVRELO_SANITIZER_BUILD
    GTEST_SKIP() << "GTK and WebKit are not built with the sanitizers";
#endif
    ASSERT_TRUE(start_window_manager(/*compositing=*/false));
    GtkWindowsTest::SetUp();
    // After the host: the private server's DISPLAY is set by then.
    typer_ = std::make_unique<::tavrelo::testing::XTestTyper>();
    ASSERT_TRUE(typer_->ok());
  }

  // Opens the page and gives its window the focus; says which step never came.
  ::testing::AssertionResult open_fields() {
    WindowOptions options = tests::window_options("main");
    options.url += "&fields";
    window_ = open(options);
    if (!eventually([&] { return shown_in_full(window_) && page_called_from("main"); }))
      return ::testing::AssertionFailure() << "the page never came up";
    // As the user starts: a click into the first field, which gives the window the focus.
    click(60, 35);
    if (!eventually([&] { return probe_->focus_is_in(window_); }))
      return ::testing::AssertionFailure()
             << "the window never had the focus (" << probe_->input_focus() << ")";
    // Keys typed before the page knows it has the keyboard can be lost on the way in.
    if (fields_once([](const Json& f) { return f.value("focused", "") == "first"; }).value("focused", "") !=
        "first")
      return ::testing::AssertionFailure() << "the first field never had the keyboard";
    return ::testing::AssertionSuccess();
  }

  // A click at a point of the page, wherever the window manager has put the window.
  void click(int x, int y) {
    const std::optional<tests::XGeometry> place = probe_->geometry(window_);
    ASSERT_TRUE(place);
    probe_->click(place->x + x, place->y + y);
  }

  // The page's texts once `done` holds for them, asked again until then; the last answer when it
  // never did.
  Json fields_once(const std::function<bool(const Json&)>& done) {
    Json last = Json::object();
    eventually([&] {
      const std::size_t asked = host_->bodies().size();
      host_->host().events().emit_to("main", "fixture:fields", nullptr);
      if (!eventually([&] { return host_->bodies().size() > asked; }, 10s)) return false;
      last = host_->bodies().back();
      return done(last);
    });
    return last;
  }

  std::unique_ptr<::tavrelo::testing::XTestTyper> typer_;
  std::uint64_t window_ = 0;
};

std::size_t length_of(const Json& fields, const char* name) {
  return fields.value(name, std::string()).size();
}

// The page takes 40 ms over each key, a key comes every 10 ms, and each click comes right after
// the last key before it: every key goes into the field clicked before it. The capitals' Shift,
// which the page leaves to the window, comes back through the view while clicks still wait.
TEST_F(InputOrderTest, ClicksRightAfterQuickTypingComeAfterTheKeysTypedBeforeThem) {
  host_->drive([&] {
    ASSERT_TRUE(open_fields());
    const std::string before = "abcdefghijklmnopqrstuvwxyz0123456789";
    typer_->type(before, 10ms);
    click(60, 115);
    typer_->type("XYZ", 10ms);
    click(370, 35);  // past the end of the first field's text
    typer_->type(" and more", 10ms);

    const std::string first = before + " and more";
    const Json fields = fields_once(
        [&](const Json& f) { return length_of(f, "first") + length_of(f, "second") == first.size() + 3; });
    EXPECT_EQ(fields.value("first", ""), first);
    EXPECT_EQ(fields.value("second", ""), "XYZ");
  });
}

// Keys typed right after a click go into the field clicked, though the pointer's queue was busy.
TEST_F(InputOrderTest, KeysTypedRightAfterAClickGoIntoTheFieldClicked) {
  host_->drive([&] {
    ASSERT_TRUE(open_fields());
    click(60, 115);
    typer_->type("XYZ", 10ms);

    const Json fields =
        fields_once([](const Json& f) { return length_of(f, "first") + length_of(f, "second") == 3; });
    EXPECT_EQ(fields.value("first", ""), "");
    EXPECT_EQ(fields.value("second", ""), "XYZ");
  });
}

// Keys typed into a frame of another document never reach the page's own count: the click after
// them still comes, and the keys after the click follow it.
TEST_F(InputOrderTest, AClickAfterKeysThePageNeverCountsStillComesAndTheKeysAfterItFollow) {
  host_->drive([&] {
    ASSERT_TRUE(open_fields());
    click(60, 210);
    ASSERT_EQ(
        fields_once([](const Json& f) { return f.value("focused", "") == "frame"; }).value("focused", ""),
        "frame");
    typer_->type("abc", 10ms);
    click(60, 35);
    typer_->type("XYZ", 10ms);

    const Json fields =
        fields_once([](const Json& f) { return length_of(f, "first") + length_of(f, "framed") == 6; });
    EXPECT_EQ(fields.value("framed", ""), "abc");
    EXPECT_EQ(fields.value("first", ""), "XYZ");
  });
}

}  // namespace
}  // namespace tavrelo::host
