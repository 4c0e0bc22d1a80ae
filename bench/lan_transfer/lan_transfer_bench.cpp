// LAN sync's costs: sealing and opening 1 MiB; merging 2,500 groups and 10,000 snippets into a
// library of 10,000; "/ping" on loopback while 200 idle connections are open; and a push of
// 10,000 snippets to a second process on loopback, from the call to its merged answer.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "lan_transfer/crypto/lan_identity.h"
#include "lan_transfer/pairing/trusted_peers.h"
#include "lan_transfer/server/lan_server.h"
#include "lan_transfer/sync/sync_merge.h"
#include "lan_transfer/sync/sync_push.h"
#include "bench/support/snippet_library.h"
#include "utils/unique_fd.h"

namespace {

using namespace tavrelo;
using namespace tavrelo::lan_transfer;

constexpr int kGroups = 2'500;
constexpr int kSnippets = 10'000;

void must(const Status& status) {
  if (!status) std::abort();
}

void sql(std::string_view text) {
  must(database::shared_connection().with_connection(
      [&](database::Connection& connection) { return connection.execute(text); }));
}

LocalLanIdentity identity_of(std::uint8_t fill) {
  X25519Key secret{};
  secret.fill(fill);
  return *LocalLanIdentity::from_secret(secret);
}

// 2,500 groups with four snippets each, all new to the library, at `clock`.
SyncMessage incoming_library(std::int64_t clock) {
  SyncMessage message;
  for (int g = 0; g < kGroups; ++g)
    message.groups.push_back({"g-" + std::to_string(g), "Group " + std::to_string(g), "", clock, false});
  for (int s = 0; s < kSnippets; ++s)
    message.snippets.push_back({"s-" + std::to_string(s), "Synced " + std::to_string(s), "sync" + std::to_string(s),
                                "Text of synced snippet " + std::to_string(s), "g-" + std::to_string(s % kGroups),
                                clock, false});
  return message;
}

void BM_SealOneMiB(benchmark::State& state) {
  const PayloadKey key{};
  const std::string plaintext(1 << 20, 'x');
  for (auto _ : state) benchmark::DoNotOptimize(encrypt_lan_payload(key, plaintext));
  state.SetBytesProcessed(state.iterations() * (1 << 20));
}
BENCHMARK(BM_SealOneMiB)->Unit(benchmark::kMillisecond);

void BM_OpenOneMiB(benchmark::State& state) {
  const PayloadKey key{};
  const Bytes sealed = *encrypt_lan_payload(key, std::string(1 << 20, 'x'));
  for (auto _ : state) benchmark::DoNotOptimize(decrypt_lan_payload(key, sealed));
  state.SetBytesProcessed(state.iterations() * (1 << 20));
}
BENCHMARK(BM_OpenOneMiB)->Unit(benchmark::kMillisecond);

// Every round writes all 12,500 records: the first inserts them, later ones carry a greater clock.
void BM_MergeIntoLibraryOf10000(benchmark::State& state) {
  snippets::bench::BenchDataFolder folder("tavrelo-bench-merge");
  snippets::bench::seed_snippet_library(kSnippets, [](int, snippets::Snippet&) {});
  std::int64_t clock = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const SyncMessage message = incoming_library(clock++);
    state.ResumeTiming();
    auto merged = merge_sync_message(message);
    if (!merged || merged->snippets_written != kSnippets) std::abort();
  }
}
BENCHMARK(BM_MergeIntoLibraryOf10000)->Unit(benchmark::kMillisecond)->Iterations(5);

UniqueFd connect_loopback(std::uint16_t port) {
  UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) std::abort();
  return socket;
}

void BM_PingWith200IdleConnections(benchmark::State& state) {
  snippets::bench::BenchDataFolder folder("tavrelo-bench-ping");
  must(database::write_preference("sync_lan_enabled", "true"));
  must(database::write_preference("sync_lan_token", "tok"));
  LanServerSettings settings;
  settings.bind_address = "127.0.0.1:0";
  settings.workers = std::max(1u, std::thread::hardware_concurrency());
  auto server = std::move(LanServer::bind(settings)).value();
  std::thread serving([&] { server->serve(); });
  std::vector<UniqueFd> idle;
  for (int i = 0; i < 200; ++i) {
    idle.push_back(connect_loopback(server->port()));
    (void)!::send(idle.back().get(), "GET /ping HTTP/1.1\r\n", 20, MSG_NOSIGNAL);
  }
  const std::string request = "GET /ping HTTP/1.1\r\nX-Tavrelo-Token: tok\r\n\r\n";
  for (auto _ : state) {
    UniqueFd socket = connect_loopback(server->port());
    (void)!::send(socket.get(), request.data(), request.size(), MSG_NOSIGNAL);
    char buffer[256];
    std::size_t total = 0;
    while (true) {
      const ssize_t got = ::recv(socket.get(), buffer, sizeof buffer, 0);
      if (got <= 0) break;
      total += static_cast<std::size_t>(got);
    }
    if (total == 0) std::abort();
  }
  server->stop();
  serving.join();
}
BENCHMARK(BM_PingWith200IdleConnections)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The receiving device of the push benchmark, in the child process: a data folder of its own that
// trusts the sender, and a server that answers until the parent closes `stop_fd`.
void serve_as_receiver(const LocalLanIdentity& sender, const LocalLanIdentity& receiver, int port_fd, int stop_fd) {
  snippets::bench::BenchDataFolder folder("tavrelo-bench-receiver");
  must(database::write_preference("sync_lan_enabled", "true"));
  must(database::write_preference("sync_lan_token", "tok"));
  must(add_trusted_peer(encode_public_key_base64(sender), "sender", std::nullopt));
  lan_identity_slot().store(receiver);
  LanServerSettings settings;
  settings.bind_address = "127.0.0.1:0";
  auto server = std::move(LanServer::bind(settings)).value();
  const std::uint16_t port = server->port();
  (void)!::write(port_fd, &port, sizeof port);
  ::close(port_fd);
  std::thread stopper([&] {
    char ignored;
    while (::read(stop_fd, &ignored, 1) > 0) {
    }
    server->stop();
  });
  server->serve();
  stopper.join();
}

// The receiving device runs in a child process with its own data folder; this process is the
// sender with 2,500 synced groups and 10,000 snippets. Each round raises every clock first, so
// the receiver writes all of it.
void BM_PushOf10000SnippetsToAnotherProcess(benchmark::State& state) {
  const LocalLanIdentity sender = identity_of(0x51);
  const LocalLanIdentity receiver = identity_of(0x52);
  int port_pipe[2];
  int stop_pipe[2];  // the parent closes its end when the benchmark is done
  if (::pipe(port_pipe) != 0 || ::pipe(stop_pipe) != 0) std::abort();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(port_pipe[0]);
    ::close(stop_pipe[1]);
    serve_as_receiver(sender, receiver, port_pipe[1], stop_pipe[0]);
    std::_Exit(0);
  }
  ::close(port_pipe[1]);
  ::close(stop_pipe[0]);
  std::uint16_t port = 0;
  if (::read(port_pipe[0], &port, sizeof port) != sizeof port) std::abort();
  ::close(port_pipe[0]);

  snippets::bench::BenchDataFolder folder("tavrelo-bench-sender");
  must(database::write_preference("sync_lan_token", "tok"));
  lan_identity_slot().store(sender);
  if (!merge_sync_message(incoming_library(0))) std::abort();
  sql("UPDATE groups SET sync_enabled = 1 WHERE uuid LIKE 'g-%'");
  const PushTarget target{"127.0.0.1", port, encode_public_key_base64(receiver)};
  for (auto _ : state) {
    state.PauseTiming();
    sql("UPDATE groups SET logical_clock = logical_clock + 1; UPDATE snippets SET logical_clock = logical_clock + 1");
    state.ResumeTiming();
    must(push_sync_to_peer(target));
  }
  ::close(stop_pipe[1]);
  ::waitpid(child, nullptr, 0);
}
BENCHMARK(BM_PushOf10000SnippetsToAnotherProcess)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
