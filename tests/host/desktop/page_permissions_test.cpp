#include "host/desktop/page_permissions.h"

#include <gtest/gtest.h>

namespace tavrelo::host {
namespace {

TEST(PagePermissions, OnlyTheSpeechOverlaysMicrophoneWithConsent) {
  struct Case {
    const char* label;
    PagePermission kind;
    const char* consent;
    bool granted;
  };
  const Case cases[] = {
      {"speech-overlay", PagePermission::microphone, "granted", true},
      {"speech-overlay", PagePermission::microphone, "denied", false},
      {"speech-overlay", PagePermission::microphone, "", false},  // never asked
      {"speech-overlay", PagePermission::microphone, "Granted", false},
      {"speech-overlay", PagePermission::microphone_and_camera, "granted", false},
      {"speech-overlay", PagePermission::camera, "granted", false},
      {"speech-overlay", PagePermission::other, "granted", false},
      {"main", PagePermission::microphone, "granted", false},
      {"ai-chatbot", PagePermission::microphone, "granted", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(page_permission_granted(c.label, c.kind, c.consent), c.granted)
        << c.label << " " << static_cast<int>(c.kind) << " " << c.consent;
}

}  // namespace
}  // namespace tavrelo::host
