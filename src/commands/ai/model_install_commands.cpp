#include "commands/ai/model_install_commands.h"

#include <cstdlib>

#include "commands/ai/model_server_desktop.h"
#include "ollama/account.h"
#include "ollama/engine_install.h"
#include "snippets/snippet_hooks.h"
#include "utils/json_writer.h"

namespace tavrelo::commands {

namespace {

constexpr std::string_view kInstallProgressEvent = "ollama-install-progress";

std::optional<std::string> environment_variable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

Result<Json> install_ollama_engine(const CommandCall&) {
  const ModelServerDesktop desktop = model_server_desktop();
  if (!desktop.processes || !desktop.folders || !desktop.signatures)
    return Error("Gagal menjalankan installer Ollama.");
  TAVRELO_ASSIGN_OR_RETURN(
      std::string installed,
      ollama::install_ollama_engine(
          {*desktop.processes, *desktop.folders, *desktop.signatures, process_clock()},
          ollama::engine_sources(), [](std::string_view stage, std::string_view status) {
            services::emit_all(kInstallProgressEvent, Json{{"status", status}, {"stage", stage}});
          }));
  return Json(std::move(installed));
}

Result<Json> trigger_ollama_signin(const CommandCall&) {
  const ModelServerDesktop desktop = model_server_desktop();
  const std::string site = ollama::engine_sources().service_site;
  if (!desktop.processes || !desktop.folders || !desktop.opener)
    return Json(ollama::signin_address(site, "", ""));
  return Json(ollama::trigger_signin(
      {*desktop.processes, *desktop.folders, *desktop.opener, process_clock(), environment_variable}, site));
}

Result<Json> trigger_ollama_signout(const CommandCall&) {
  ollama::trigger_signout(model_server_desktop().processes.get());
  return Json(std::string(ollama::kSignedOut));
}

Result<Json> open_ollama_keys_page(const CommandCall&) {
  const ModelServerDesktop desktop = model_server_desktop();
  if (!desktop.opener) return Error("Gagal membuka browser: no desktop");
  TAVRELO_TRY(ollama::open_keys_page(*desktop.opener, ollama::engine_sources().service_site));
  return Json(nullptr);
}

Result<Json> get_ollama_auth_status(const CommandCall&) {
  return json::write_value(ollama::auth_status(model_server_desktop().folders.get()));
}

}  // namespace

void register_model_install_commands(CommandRegistry& registry) {
  registry.add("install_ollama_engine", install_ollama_engine);
  registry.add("trigger_ollama_signin", trigger_ollama_signin);
  registry.add("trigger_ollama_signout", trigger_ollama_signout);
  registry.add("open_ollama_keys_page", open_ollama_keys_page);
  registry.add("get_ollama_auth_status", get_ollama_auth_status);
}

}  // namespace tavrelo::commands
