#include "snippet_engine/inspect/support/tls_page_server.h"

#include <chrono>

namespace tavrelo::inspect::tests {

TlsPageServer::TlsPageServer(const std::vector<std::string>& hosts,
                             const std::function<void(httplib::SSLServer&)>& add_routes)
    : tls_(make_test_tls(hosts, folder_ / "ca.pem")),
      server_(std::make_unique<httplib::SSLServer>(tls_.server_certificate.get(), tls_.server_key.get())) {
  add_routes(*server_);
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TlsPageServer::~TlsPageServer() {
  server_->stop();
  thread_.join();
}

}  // namespace tavrelo::inspect::tests
