#include "host/gtk/desktop_notifier.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tavrelo::host::gtk {
namespace {

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(DesktopNotifier, WithoutANotificationServiceWarnsOnceWithoutTheTextAndTheLogKeepsEverything) {
  // No session bus, so no notification service.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tavrelo-test-bus", 1);
  Notifications notifications;
  auto notifier = std::make_shared<DesktopNotifier>("tavrelo");
  notifications.set_presenter(notifier);

  ::testing::internal::CaptureStderr();
  notifications.notify("Secret title", "secret body");
  notifications.notify("Second", "another body");
  const std::string logged = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(notifier->failures(), 2u);
  EXPECT_EQ(count_of(logged, "[NOTIFY]"), 1u) << logged;
  EXPECT_EQ(count_of(logged, "WARN"), 1u) << logged;
  EXPECT_EQ(logged.find("ecret"), std::string::npos) << "a notification's text is never logged";
  ASSERT_EQ(notifications.shown().size(), 2u);
  EXPECT_EQ(notifications.shown()[0].title, "Secret title");
  EXPECT_EQ(notifications.shown()[1].body, "another body");
}

}  // namespace
}  // namespace tavrelo::host::gtk
