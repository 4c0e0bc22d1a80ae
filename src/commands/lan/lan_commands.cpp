#include "commands/lan/lan_commands.h"

#include <optional>
#include <string>

#include "database/preference_store.h"
#include "lan_transfer/crypto/lan_identity.h"
#include "lan_transfer/discovery/lan_discovery.h"
#include "lan_transfer/pairing/trusted_peers.h"
#include "lan_transfer/sync/sync_push.h"
#include "utils/json_record.h"

namespace tavrelo::json {

template <>
struct RecordTraits<lan_transfer::TrustedPeer> {
  using R = lan_transfer::TrustedPeer;
  static constexpr std::string_view name = "TrustedPeer";
  static auto fields() {
    return std::make_tuple(field("public_key", &R::public_key), field("name", &R::name), field("ip", &R::ip),
                           field("last_seen", &R::last_seen), field("added_at", &R::added_at));
  }
};

template <>
struct RecordTraits<lan_transfer::PeerInfo> {
  using R = lan_transfer::PeerInfo;
  static constexpr std::string_view name = "PeerInfo";
  static auto fields() {
    return std::make_tuple(field("instance_name", &R::instance_name), field("ip", &R::ip),
                           field("port", &R::port), field("public_key", &R::public_key),
                           field("fingerprint", &R::fingerprint), field("key_changed", &R::key_changed));
  }
};

}  // namespace tavrelo::json

namespace tavrelo::commands {

namespace {

using Text = std::string;

constexpr std::string_view kNotAPublicKey = "Not a device public key (44 characters of base64)";

// Reports the switch only, not whether the server found a port.
Result<Json> get_lan_server_status(const CommandCall&) {
  const auto enabled = database::fetch_preference("sync_lan_enabled");
  const bool on = enabled.ok() && enabled->has_value() && **enabled == "true";
  return Json(on ? "ok" : "disabled");
}

Result<Json> net_add_trusted_peer(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const Text public_key, call.args.required<Text>("publicKey"));
  TAVRELO_ASSIGN_OR_RETURN(const Text name, call.args.required<Text>("name"));
  TAVRELO_ASSIGN_OR_RETURN(const std::optional<Text> ip, call.args.optional<Text>("ip"));
  TAVRELO_TRY(lan_transfer::add_trusted_peer(public_key, name, ip));
  return Json(nullptr);
}

Result<Json> net_remove_trusted_peer(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const Text public_key, call.args.required<Text>("publicKey"));
  TAVRELO_TRY(lan_transfer::remove_trusted_peer(public_key));
  return Json(nullptr);
}

Result<Json> net_get_trusted_peers(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(const auto peers, lan_transfer::list_trusted_peers());
  return json::write_value(peers);
}

Result<Json> net_start_lan_discovery(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(std::string public_key, lan_transfer::register_lan_service());
  return Json(std::move(public_key));
}

Result<Json> net_stop_lan_discovery(const CommandCall&) {
  TAVRELO_TRY(lan_transfer::stop_lan_discovery());
  return Json(nullptr);
}

Result<Json> net_get_discovered_peers(const CommandCall&) {
  return json::write_value(lan_transfer::discovered_lan_peers());
}

// What the two people pairing devices compare on both screens.
Result<Json> net_get_key_fingerprint(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const Text public_key, call.args.required<Text>("publicKey"));
  auto fingerprint = lan_transfer::public_key_fingerprint(public_key);
  if (!fingerprint) return Error(std::string(kNotAPublicKey));
  return Json(std::move(*fingerprint));
}

// Refuses a target that is not a paired device on a private network at once; otherwise answers
// at once and the push's outcome goes to the log only.
Result<Json> net_push_p2p_sync(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text peer_ip, call.args.required<Text>("peerIp"));
  TAVRELO_ASSIGN_OR_RETURN(const std::uint16_t peer_port, call.args.required<std::uint16_t>("peerPort"));
  TAVRELO_ASSIGN_OR_RETURN(Text peer_public_key, call.args.required<Text>("peerPubkey"));
  lan_transfer::PushTarget target{std::move(peer_ip), peer_port, std::move(peer_public_key)};
  TAVRELO_TRY(lan_transfer::checked_push_address(target));
  lan_transfer::spawn_sync_push(std::move(target));
  return Json(nullptr);
}

}  // namespace

void register_lan_commands(CommandRegistry& registry) {
  registry.add("get_lan_server_status", get_lan_server_status);
  registry.add("net_add_trusted_peer", net_add_trusted_peer);
  registry.add("net_remove_trusted_peer", net_remove_trusted_peer);
  registry.add("net_get_trusted_peers", net_get_trusted_peers);
  registry.add("net_start_lan_discovery", net_start_lan_discovery);
  registry.add("net_stop_lan_discovery", net_stop_lan_discovery);
  registry.add("net_get_discovered_peers", net_get_discovered_peers);
  registry.add("net_push_p2p_sync", net_push_p2p_sync);
  registry.add("net_get_key_fingerprint", net_get_key_fingerprint);
}

}  // namespace tavrelo::commands
