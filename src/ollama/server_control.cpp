#include "ollama/server_control.h"

#include "ollama/client.h"

namespace tavrelo::ollama {

std::string_view ensure_ollama_serving(platform::Processes* processes) {
  if (ping_ollama(get_ollama_client().base_url)) return kServerRunning;
  if (!processes) return kServerNotInstalled;
  const auto program = processes->find_program(kServerProgram);
  if (!program) return kServerNotInstalled;
  if (!processes->start_detached(*program, {"serve"}).ok()) return kServerNotInstalled;
  return kServerStarted;
}

}  // namespace tavrelo::ollama
