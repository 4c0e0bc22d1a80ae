#pragma once

#include <httplib.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "snippet_engine/inspect/support/test_tls.h"
#include "support/temp_dir.h"

namespace tavrelo::inspect::tests {

// The host name the test pages are served under.
inline constexpr const char* kShopHost = "shop.test";

// An HTTPS server on 127.0.0.1 whose certificate, signed by a test authority, names `hosts`.
// Clients reach it by those names through the fetcher's unchecked test hosts and trust it
// through `ca_file()`.
class TlsPageServer {
 public:
  TlsPageServer(const std::vector<std::string>& hosts,
                const std::function<void(httplib::SSLServer&)>& add_routes);
  ~TlsPageServer();
  TlsPageServer(const TlsPageServer&) = delete;
  TlsPageServer& operator=(const TlsPageServer&) = delete;

  int port() const { return port_; }
  std::string ca_file() const { return tls_.ca_file.string(); }
  // "https://{host}:{port}"
  std::string origin(const std::string& host) const {
    return "https://" + host + ":" + std::to_string(port_);
  }

 private:
  tavrelo::testing::TempDir folder_;
  TestTls tls_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace tavrelo::inspect::tests
