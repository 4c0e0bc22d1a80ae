#include "desktop/foreground/screen_pictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/image_codec.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "desktop/foreground/previous_foreground.h"
#include "support/sim_platform.h"
#include "support/temp_dir.h"
#include "utils/base64.h"

namespace tavrelo::services {
namespace {

using platform::Rect;

platform::RgbaImage decoded(const std::string& picture) {
  EXPECT_TRUE(picture.starts_with("data:image/png;base64,")) << picture.substr(0, 40);
  const auto png = base64_decode(std::string_view(picture).substr(kPngDataPrefix.size())).value();
  EXPECT_EQ(png.at(1), 'P');
  return platform::decode_image(png).value();
}

// Public: the table's steps reach the desktop through the fixture.
class ScreenPicturesTest : public ::testing::Test {
 public:
  ScreenPicturesTest() { clear_previous_foreground(); }
  ~ScreenPicturesTest() override { clear_previous_foreground(); }

  platform::sim::AppInfo start_app(std::string exe, Rect area, bool own = false) {
    platform::sim::AppSetup setup;
    setup.exe_name = std::move(exe);
    setup.area = area;
    setup.own_process = own;
    return desktop_->create_app(std::move(setup));
  }

  platform::RgbaImage area_picture(const Rect& area) { return capture().capture_area(area).value(); }

  platform::ScreenCapture& capture() { return platform_->screen_capture(); }
  platform::WindowManager& windows() { return platform_->windows(); }

  tavrelo::testing::TempDir temp_;
  std::unique_ptr<platform::Platform> platform_ =
      tavrelo::testing::make_sim_platform(temp_, std::make_shared<ManualClock>());
  platform::sim::SimDesktop* desktop_ = platform_->sim();

  const Rect left_monitor_{-1280, 0, 0, 1024};
  const Rect right_monitor_{0, 0, 1920, 1080};
  const Rect editor_{100, 100, 900, 700};
  const Rect popup_{600, 300, 1000, 600};
};

TEST_F(ScreenPicturesTest, TheScreenIsTheFirstEnumeratedMonitorAtFullSizeEvenWhenAnotherIsPrimary) {
  desktop_->set_monitors({{"\\\\.\\DISPLAY2", left_monitor_, left_monitor_, 1.0, false},
                          {"\\\\.\\DISPLAY1", right_monitor_, right_monitor_, 1.0, true}});
  start_app("notepad.exe", {-1000, 100, -200, 700});
  const auto picture = capture_screen(capture());
  ASSERT_TRUE(picture.ok()) << picture.error_text();
  EXPECT_EQ(decoded(*picture), area_picture(left_monitor_));
}

TEST_F(ScreenPicturesTest, TheWindowPictureTakesTheRememberedWindowThenTheForegroundThenTheScreen) {
  struct Case {
    std::string name;
    std::function<Rect(ScreenPicturesTest&)> arrange;  // gives the area expected in the picture
  };
  const Case cases[] = {
      {"the window a pop-up came up over, not the pop-up",
       [](ScreenPicturesTest& t) {
         t.start_app("notepad.exe", t.editor_);
         remember_previous_foreground(t.windows());
         t.start_app("tavrelo.exe", t.popup_, true);
         return t.editor_;
       }},
      {"nothing remembered: the foreground window",
       [](ScreenPicturesTest& t) {
         t.start_app("notepad.exe", t.editor_);
         t.start_app("word.exe", t.popup_);
         return t.popup_;
       }},
      {"the remembered window's capture fails: the foreground window",
       [](ScreenPicturesTest& t) {
         t.start_app("notepad.exe", t.editor_);
         remember_previous_foreground(t.windows());
         t.start_app("word.exe", t.popup_);
         t.desktop_->refuse_captures(1);
         return t.popup_;
       }},
      {"the remembered window is gone: the foreground window",
       [](ScreenPicturesTest& t) {
         const auto notepad = t.start_app("notepad.exe", t.editor_);
         remember_previous_foreground(t.windows());
         t.desktop_->close_window(notepad.window);
         t.start_app("word.exe", t.popup_);
         return t.popup_;
       }},
      {"no window in front: the screen",
       [](ScreenPicturesTest&) {
         return Rect{0, 0, 1920, 1080};
       }},
      {"the windows cannot be listed: the screen",
       [](ScreenPicturesTest& t) {
         t.start_app("notepad.exe", t.editor_);
         remember_previous_foreground(t.windows());
         t.desktop_->fail_window_listing(true);
         return Rect{0, 0, 1920, 1080};
       }},
      {"both window captures fail: the screen",
       [](ScreenPicturesTest& t) {
         t.start_app("notepad.exe", t.editor_);
         remember_previous_foreground(t.windows());
         t.start_app("word.exe", t.popup_);
         t.desktop_->refuse_captures(2);
         return Rect{0, 0, 1920, 1080};
       }},
  };
  for (const Case& c : cases) {
    tavrelo::testing::TempDir folder;
    platform_ = tavrelo::testing::make_sim_platform(folder, std::make_shared<ManualClock>());
    desktop_ = platform_->sim();
    clear_previous_foreground();
    const Rect expected = c.arrange(*this);
    const auto picture = capture_focused_window(capture(), windows());
    desktop_->refuse_captures(0);
    ASSERT_TRUE(picture.ok()) << c.name << ": " << picture.error_text();
    EXPECT_EQ(decoded(*picture), area_picture(expected)) << c.name;
    platform_.reset();  // before its folder goes
  }
}

// A screen whose answers a test decides, for the failures the desktop cannot produce.
class ScriptedCapture final : public platform::ScreenCapture {
 public:
  std::function<Result<std::vector<platform::Monitor>>()> monitors = [] {
    return std::vector<platform::Monitor>{{"one", {0, 0, 4, 4}, {0, 0, 4, 4}, 1.0, true}};
  };
  platform::RgbaImage picture{4, 4, std::vector<std::uint8_t>(64, 0xFF)};

  Result<platform::RgbaImage> capture_primary() override { return picture; }
  Result<std::vector<platform::Monitor>> list_monitors() override { return monitors(); }
  Result<std::vector<platform::TopLevelWindow>> list_windows() override { return Error("none"); }
  Result<platform::RgbaImage> capture_area(const Rect&) override { return picture; }
};

TEST_F(ScreenPicturesTest, EachFailureHasItsText) {
  desktop_->fail_monitor_listing(true);
  EXPECT_EQ(capture_screen(capture()).error_text(), "Failed to get monitors: Monitor enumeration failed");
  EXPECT_EQ(capture_focused_window(capture(), windows()).error_text(),
            "Failed to get monitors: Monitor enumeration failed")
      << "the window picture falls back to the screen and its failure";
  desktop_->fail_monitor_listing(false);

  desktop_->set_monitors({});
  EXPECT_EQ(capture_screen(capture()).error_text(), "No monitors found");
  desktop_->set_monitors({{"\\\\.\\DISPLAY1", right_monitor_, right_monitor_, 1.0, true}});

  desktop_->fail_screen_capture(true);
  EXPECT_EQ(capture_screen(capture()).error_text(), "Failed to capture screen: Screen capture failed");

  ScriptedCapture scripted;
  scripted.picture.pixels.resize(10);
  EXPECT_EQ(capture_screen(scripted).error_text(),
            "Failed to encode image: Pixel buffer does not match the image size");

  scripted.monitors = []() -> Result<std::vector<platform::Monitor>> {
    throw std::runtime_error("driver gone");
  };
  EXPECT_EQ(capture_screen(scripted).error_text(), "Screen capture task panicked: driver gone");
  EXPECT_EQ(capture_focused_window(scripted, windows()).error_text(),
            "Focused window capture task panicked: driver gone");
}

}  // namespace
}  // namespace tavrelo::services
