#include "commands/clipboard/clipboard_peer_commands.h"

#include <cstdint>

#include "clipboard/peers/peer_exchange.h"

namespace tavrelo::commands {

namespace {

Result<Json> push_clipboard_to_peer(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::int64_t entry_id, call.args.required<std::int64_t>("entryId"));
  TAVRELO_TRY(clipboard::push_clipboard_to_peer(entry_id));
  return Json(nullptr);
}

Result<Json> pull_clipboard_from_peer(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(std::int64_t stored, clipboard::pull_clipboard_from_peer());
  return Json(stored);
}

}  // namespace

void register_clipboard_peer_commands(CommandRegistry& registry) {
  registry.add("push_clipboard_to_peer", push_clipboard_to_peer);
  registry.add("pull_clipboard_from_peer", pull_clipboard_from_peer);
}

}  // namespace tavrelo::commands
