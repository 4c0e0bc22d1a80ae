#pragma once

#include <memory>

#include "platform/code_signatures.h"
#include "platform/known_folders.h"
#include "platform/opener.h"
#include "platform/processes.h"

namespace tavrelo::commands {

// The desktop the model server commands act on. Until it is set (or where a part is null) the
// server counts as not installed, and installing and signing in fall back as having no desktop.
struct ModelServerDesktop {
  std::shared_ptr<platform::Processes> processes;
  std::shared_ptr<platform::KnownFolders> folders;
  std::shared_ptr<platform::Opener> opener;
  std::shared_ptr<platform::CodeSignatures> signatures;
};

void set_model_server_desktop(ModelServerDesktop desktop);
// A copy: the parts stay alive for as long as the caller holds it.
ModelServerDesktop model_server_desktop();

}  // namespace tavrelo::commands
