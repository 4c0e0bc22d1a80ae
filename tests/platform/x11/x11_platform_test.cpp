#include "platform/x11/x11_platform.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/x11/alsa_audio_out.h"
#include "platform/clipboard_access.h"
#include "platform/sim/model/desktop_core.h"
#include "platform/sim/model/input_pipeline.h"
#include "platform/sim/facilities/sim_hooks.h"
#include "platform/sim/facilities/sim_injection.h"
#include "platform/sim/facilities/sim_keyboard.h"
#include "platform/sim/facilities/sim_messaging.h"
#include "support/temp_dir.h"
#include "support/xvfb_display.h"
#include "platform/x11/desktop_tools.h"

namespace tavrelo::platform::x11 {
namespace {

// An input side made of the simulated facilities: enough to see that the platform hands out the
// input side's objects and that the clipboard notifies through its messaging.
class StandInInput final : public X11Input {
 public:
  explicit StandInInput(std::shared_ptr<Clock> clock) : core_(std::move(clock)) {}

  Messaging& messaging() override { return messaging_; }
  InputHooks& hooks() override { return hooks_; }
  KeyboardLayout& keyboard() override { return keyboard_; }
  InputInjection& injection() override { return injection_; }

 private:
  sim::DesktopCore core_;
  sim::InputPipeline pipeline_{core_};
  sim::SimMessaging messaging_{core_};
  sim::SimHooks hooks_{core_};
  sim::SimKeyboard keyboard_{core_};
  sim::SimInjection injection_{core_, pipeline_};
};

// Sets an environment variable (unsets it for none) for one scope and puts the previous value back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    set(value);
  }
  ~ScopedEnvironment() { set(previous_ ? previous_->c_str() : nullptr); }

 private:
  void set(const char* value) {
    if (value)
      ::setenv(name_, value, 1);
    else
      ::unsetenv(name_);
  }

  const char* name_;
  std::optional<std::string> previous_;
};

// The platform's data protection asks the session bus for a keyring: these tests keep to a bus
// address where nothing listens, so that they never reach the keyring of whoever runs them.
class X11PlatformTest : public ::testing::Test {
 protected:
  ScopedEnvironment no_session_bus_{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tavrelo-test-bus"};
};

TEST(X11DesktopAvailable, NamesTheDisplayOrWhatIsMissing) {
  ASSERT_TRUE(testing::shared_xvfb_display().running());
  const auto found = x11_desktop_available();
  ASSERT_TRUE(found.ok()) << found.error_text();
  EXPECT_EQ(*found, testing::shared_xvfb_display().name());
  {
    ScopedEnvironment none("DISPLAY", nullptr);
    EXPECT_EQ(x11_desktop_available().error_text(), "DISPLAY is not set");
  }
  {
    ScopedEnvironment nowhere("DISPLAY", ":4093");
    EXPECT_EQ(x11_desktop_available().error_text(), "Cannot open the X display :4093");
  }
}

TEST_F(X11PlatformTest, AssemblesTheDesktopAroundTheInputSide) {
  ASSERT_TRUE(testing::shared_xvfb_display().running());
  testing::TempDir data;
  auto clock = std::make_shared<RealClock>();
  auto input = std::make_unique<StandInInput>(clock);
  X11Input* input_side = input.get();
  auto platform = X11Platform::assemble(testing::shared_xvfb_display().name(), {data.path(), {}, clock},
                                        std::move(input));
  ASSERT_TRUE(platform.ok()) << platform.error_text();
  Platform& desktop = **platform;

  EXPECT_EQ(desktop.sim(), nullptr);
  EXPECT_EQ(&desktop.messaging(), &input_side->messaging());
  EXPECT_EQ(&desktop.hooks(), &input_side->hooks());
  EXPECT_EQ(&desktop.keyboard(), &input_side->keyboard());
  EXPECT_EQ(&desktop.injection(), &input_side->injection());
  EXPECT_NE(dynamic_cast<AlsaAudioOut*>(&desktop.audio()), nullptr);
  EXPECT_EQ(desktop.automation().focused_password_verdict(), PasswordVerdict::undetermined);
  EXPECT_EQ(desktop.screens().monitors().size(), 1u);

  auto queue = desktop.messaging().open_queue();
  ASSERT_TRUE(queue.ok());
  ASSERT_TRUE(desktop.clipboard().add_format_listener(**queue).ok());
  ASSERT_TRUE(testing::xclip_put("through the platform"));
  EXPECT_TRUE(testing::eventually([&] {
    const auto message = (*queue)->peek();
    return message && message->id == msg::kClipboardUpdate;
  }));
  EXPECT_EQ(*read_clipboard_text(desktop.clipboard()), "through the platform");

  const auto sealed = desktop.data_protection().protect(testing::bytes_of("secret"));
  ASSERT_TRUE(sealed.ok());
  EXPECT_EQ(testing::text_of(*desktop.data_protection().unprotect(*sealed)), "secret");
  EXPECT_TRUE(desktop.clipboard().remove_format_listener(**queue));
  queue->reset();
}

TEST_F(X11PlatformTest, MakePlatformOpensTheDesktopNamedByDisplay) {
  ASSERT_TRUE(testing::shared_xvfb_display().running());
  testing::TempDir data;
  auto platform = make_platform("x11", {data.path(), {}, std::make_shared<RealClock>()});
  ASSERT_TRUE(platform.ok()) << platform.error_text();
  EXPECT_EQ((*platform)->sim(), nullptr);
  ASSERT_TRUE(write_clipboard_text((*platform)->clipboard(), "made").ok());
  EXPECT_EQ(testing::xclip_get(), "made");

  ScopedEnvironment none("DISPLAY", nullptr);
  EXPECT_EQ(make_platform("x11", {data.path(), {}, std::make_shared<RealClock>()}).error_text(),
            "DISPLAY is not set");
}

}  // namespace
}  // namespace tavrelo::platform::x11
