#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tavrelo::inspect::tests {

struct X509Free {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using CertificatePtr = std::unique_ptr<X509, X509Free>;
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;

// A certificate authority made for one test run and a server certificate it signed for the
// given DNS names (and 127.0.0.1). The authority's PEM is written to `ca_file`.
struct TestTls {
  KeyPtr server_key;
  CertificatePtr server_certificate;
  std::filesystem::path ca_file;
};

TestTls make_test_tls(const std::vector<std::string>& dns_names, const std::filesystem::path& ca_file);

}  // namespace tavrelo::inspect::tests
