#pragma once

#include <memory>

#include "database/storage_init.h"
#include "snippet_engine/inspect/resolve_variables.h"
#include "variable/template/template_services.h"

namespace tavrelo::platform {
class Platform;
}

// The areas reach services built elsewhere through process-wide hooks that do nothing until
// start-up connects them; this is where they are connected.
namespace tavrelo::setup {

// Secret preferences and the vault's secrets are protected with the platform's data protection;
// the snippet library opens folders through the platform's opener; template evaluation reads
// nested snippets, the clipboard and the browser address (template_wiring.h); the clipboard
// history types into the focused application through the platform's injector; the system
// commands reach its registry and windows.
// `platform` is kept alive by the connections.
void connect_platform_services(const std::shared_ptr<platform::Platform>& platform);

// The storage start-up steps that belong to other areas (inline attachment data moves to files).
database::StorageStartupSteps storage_startup_steps();

// Deleting a snippet forgets its cached embedding; adding, changing or deleting one re-registers
// the global shortcuts (its hotkey).
void connect_snippet_hooks();

// A new clipboard retention deletes the entries older than it at once, and the history's caches
// and windows learn of it.
// The pages' preference writes learn whether the vault is unlocked.
void connect_preference_hooks();

// Evaluation scans, fetches and extracts inspect variables through the inspect library; the
// program's cookie source supplies no cookies. `options` replaces the fetch settings in tests.
void connect_inspect_variables(variable::TemplateServices& services,
                               inspect::InspectResolveOptions options = {});
// The same for every evaluator of the process (part of `connect_platform_services`).
void install_inspect_variables();

}  // namespace tavrelo::setup
