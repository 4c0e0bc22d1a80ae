#include "lan_transfer/server/lan_server_thread.h"

#include <atomic>
#include <string>

#include "database/preference_store.h"
#include "lan_transfer/crypto/identity_store.h"
#include "lan_transfer/server/lan_server.h"
#include "snippets/snippet_hooks.h"
#include "utils/log.h"
#include "utils/threads/supervised_thread.h"

namespace tavrelo::lan_transfer {

namespace {

std::atomic<bool> lan_server_started{false};

LanServerSettings settings_from_preferences() {
  LanServerSettings settings;
  settings.first_port = first_sync_port(database::preference_or_none("sync_lan_port"));
  settings.bind_address = sync_bind_address(database::preference_or_none("sync_lan_bind"));
  settings.workers = std::max(1u, std::thread::hardware_concurrency());
  return settings;
}

void load_identity_if_stored() {
  const auto loaded = load_stored_lan_identity();
  if (!loaded.ok())
    log::warn(kServerLogTarget, "[LAN] Stored device identity not loaded: " + loaded.error_text());
}

}  // namespace

void run_lan_server(std::stop_token stop) {
  const LanServerSettings settings = settings_from_preferences();
  auto server = LanServer::bind(settings);
  if (!server.ok()) {
    log::error(kServerLogTarget, std::string(kBindFailed) + " err=" + server.error_text());
    services::emit_all(kFirewallErrorEvent, Json(server.error_text()));
    lan_server_started.store(false);
    return;
  }
  (void)database::write_preference("active_sync_port", std::to_string((*server)->port()));
  log::info(kServerLogTarget, "[LAN] Clipboard receiver listening port=" + std::to_string((*server)->port()) +
                                  " bind_ip=" + settings.bind_address);
  load_identity_if_stored();
  std::stop_callback on_stop(stop, [&server = **server] { server.stop(); });
  (*server)->serve();
}

std::optional<std::jthread> start_lan_server_once() {
  if (lan_server_started.exchange(true)) return std::nullopt;
  return spawn_supervised("lan-server", run_lan_server);
}

}  // namespace tavrelo::lan_transfer
