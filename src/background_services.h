#pragma once

#include <memory>

#include "clipboard/clipboard_monitor.h"
#include "database/analytics/analytics_writer.h"
#include "database/history/usage_writers.h"
#include "engine/manual_substitution.h"
#include "engine/typing_system.h"
#include "utils/result.h"

namespace tavrelo::platform {
class Platform;
}

namespace tavrelo::app {

// The program's own threads for one run on an initialised storage: the usage and analytics
// writers, the clipboard monitor and the typing system. Run and sim modes start the same set.
class BackgroundServices {
 public:
  explicit BackgroundServices(const std::shared_ptr<platform::Platform>& desktop);

  // Starts the clipboard monitor, then the hook thread and the trigger worker.
  Status start();

  clipboard::ClipboardMonitor& clipboard_monitor() { return clipboard_monitor_; }
  engine::TypingSystem& typing() { return typing_; }

 private:
  const database::UsageWriters usage_writers_;
  const database::AnalyticsWriter analytics_writer_;
  clipboard::ClipboardMonitor clipboard_monitor_;
  engine::TypingSystem typing_;
  // A snippet's hotkey runs through the typing system's substitution engine.
  const engine::InstalledManualSubstitution manual_substitution_{typing_};
};

}  // namespace tavrelo::app
