#include "background_services.h"

#include "database/runtime_settings.h"
#include "database/shared_connection.h"
#include "platform/platform.h"

namespace tavrelo::app {

BackgroundServices::BackgroundServices(const std::shared_ptr<platform::Platform>& desktop)
    : usage_writers_(database::recorded_database_path()), clipboard_monitor_(*desktop), typing_(desktop) {}

Status BackgroundServices::start() {
  // The copies the typing and injection paths read instead of the database.
  database::load_runtime_settings();
  TAVRELO_TRY(clipboard_monitor_.start());
  typing_.start();
  return {};
}

}  // namespace tavrelo::app
