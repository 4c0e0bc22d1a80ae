#include "activity/runtime/activity_services.h"

#include <mutex>

#include "activity/store/activity_database.h"
#include "database/shared_connection.h"
#include "utils/log.h"

namespace tavrelo::activity {
namespace {

constexpr const char* services_log_target = "tavrelo_lib::activity::worker_manager";

struct ActivityServices {
  std::mutex mutex;
  std::shared_ptr<platform::CredentialStore> credentials;
  ActivityWorkerStart start_worker;
  std::shared_ptr<ActivityRuntime> runtime;
};

// The runtime borrows the clock and the store by reference: it keeps them alive this way.
struct OwnedRuntime {
  OwnedRuntime(std::shared_ptr<Clock> clock_handle, std::shared_ptr<platform::CredentialStore> store,
               std::filesystem::path data_dir, ActivityWorkerStart start_worker)
      : clock(std::move(clock_handle)),
        credentials(std::move(store)),
        runtime(*clock, *credentials, std::move(data_dir), std::move(start_worker)) {}

  std::shared_ptr<Clock> clock;
  std::shared_ptr<platform::CredentialStore> credentials;
  ActivityRuntime runtime;
};

ActivityServices& services() {
  static ActivityServices instance;
  return instance;
}

std::shared_ptr<platform::CredentialStore> connected_credentials() {
  auto& shared = services();
  const std::lock_guard lock(shared.mutex);
  return shared.credentials;
}

}  // namespace

void connect_activity_services(std::shared_ptr<platform::CredentialStore> credentials,
                               ActivityWorkerStart start_worker) {
  auto& shared = services();
  const std::lock_guard lock(shared.mutex);
  shared.credentials = std::move(credentials);
  shared.start_worker = std::move(start_worker);
  shared.runtime.reset();
}

void connect_activity_worker(ActivityWorkerStart start_worker) {
  auto& shared = services();
  const std::lock_guard lock(shared.mutex);
  shared.start_worker = std::move(start_worker);
  shared.runtime.reset();
}

std::filesystem::path activity_data_dir() {
  const auto database_path = database::recorded_database_path();
  if (!database_path) return {};
  return std::filesystem::path(*database_path).parent_path();
}

Result<std::shared_ptr<ActivityRuntime>> activity_runtime() {
  auto& shared = services();
  const std::lock_guard lock(shared.mutex);
  if (!shared.credentials) return Error("ACTIVITY_KEY_MISSING");
  if (!shared.runtime) {
    auto owned = std::make_shared<OwnedRuntime>(process_clock_handle(), shared.credentials,
                                                activity_data_dir(), shared.start_worker);
    shared.runtime = std::shared_ptr<ActivityRuntime>(owned, &owned->runtime);
  }
  return shared.runtime;
}

void resume_activity_runtime_on_startup() {
  auto runtime = activity_runtime();
  Result<ActivityRuntimeStatus> resumed = runtime ? (*runtime)->resume() : runtime.error();
  if (!resumed) {
    log::error(services_log_target,
               "Failed to evaluate Activity runtime startup resume: " + resumed.error_text());
  }
}

Result<ActivityKey> read_stored_activity_key() {
  const auto credentials = connected_credentials();
  TAVRELO_ASSIGN_OR_RETURN(const auto folder, activity_folder(activity_data_dir()));
  if (!credentials) return Error("ACTIVITY_KEY_MISSING");
  return ActivityKeyStore(*credentials, folder).read();
}

Result<EncryptedDatabase> open_stored_activity_db() {
  TAVRELO_ASSIGN_OR_RETURN(const auto path, activity_db_path(activity_data_dir()));
  TAVRELO_ASSIGN_OR_RETURN(const ActivityKey key, read_stored_activity_key());
  return open_activity_db(path, key);
}

}  // namespace tavrelo::activity
