#pragma once

#include <filesystem>
#include <memory>

#include "activity/cipher/encrypted_database.h"
#include "activity/runtime/runtime_control.h"
#include "platform/credential_store.h"
#include "utils/result.h"

// The activity area as the rest of the process reaches it: the one runtime control and the
// connections of the commands, over the data folder of the main database and the platform's
// credential store.
namespace tavrelo::activity {

// Start-up hands over the platform's credential store (and the worker's start, once it exists);
// connecting again replaces both and forgets the runtime built over the old ones.
void connect_activity_services(std::shared_ptr<platform::CredentialStore> credentials,
                               ActivityWorkerStart start_worker = {});

// Only the running program samples: it hands over the worker's start before tracking resumes.
// Replaces the start and forgets the runtime built without it.
void connect_activity_worker(ActivityWorkerStart start_worker);

// The process's runtime control, built on first use. "ACTIVITY_KEY_MISSING" before start-up
// connected a credential store: without one no key can be read.
Result<std::shared_ptr<ActivityRuntime>> activity_runtime();

// Evaluates tracking once at start-up; a failure is logged, never fatal.
void resume_activity_runtime_on_startup();

// The folder the main database lies in (the activity folder goes inside it); empty before the
// storage is initialised, which the activity paths report as "ACTIVITY_DATA_DIR_MISSING".
std::filesystem::path activity_data_dir();

// A connection of the caller's own: the path, the stored key, then the open, each step's error
// code passed on unchanged.
Result<EncryptedDatabase> open_stored_activity_db();

// The stored key: "ACTIVITY_DATA_DIR_MISSING", "ACTIVITY_KEY_MISSING" and the folder's errors.
Result<ActivityKey> read_stored_activity_key();

}  // namespace tavrelo::activity
