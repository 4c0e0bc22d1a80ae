#include "snippet_engine/inspect/support/test_tls.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace tavrelo::inspect::tests {

namespace {

KeyPtr new_key() {
  KeyPtr key(EVP_EC_gen("P-256"));
  if (!key) throw std::runtime_error("key generation failed");
  return key;
}

void add_extension(X509* certificate, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  if (extension == nullptr) throw std::runtime_error("bad certificate extension");
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

CertificatePtr new_certificate(const std::string& common_name, long serial, EVP_PKEY* key) {
  CertificatePtr certificate(X509_new());
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600);
  X509_set_pubkey(certificate.get(), key);
  X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate.get()), "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1, 0);
  return certificate;
}

}  // namespace

TestTls make_test_tls(const std::vector<std::string>& dns_names, const std::filesystem::path& ca_file) {
  KeyPtr ca_key = new_key();
  CertificatePtr ca = new_certificate("Tavrelo Test CA", 1, ca_key.get());
  X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
  add_extension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
  add_extension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  X509_sign(ca.get(), ca_key.get(), EVP_sha256());

  TestTls tls{new_key(), nullptr, ca_file};
  tls.server_certificate = new_certificate(dns_names.front(), 2, tls.server_key.get());
  X509_set_issuer_name(tls.server_certificate.get(), X509_get_subject_name(ca.get()));
  std::string names = "IP:127.0.0.1";
  for (const auto& name : dns_names) names += ",DNS:" + name;
  add_extension(tls.server_certificate.get(), ca.get(), NID_subject_alt_name, names);
  add_extension(tls.server_certificate.get(), ca.get(), NID_ext_key_usage, "serverAuth");
  X509_sign(tls.server_certificate.get(), ca_key.get(), EVP_sha256());

  std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(ca_file.c_str(), "w"), &std::fclose);
  if (!out || PEM_write_X509(out.get(), ca.get()) != 1) throw std::runtime_error("cannot write the CA file");
  return tls;
}

}  // namespace tavrelo::inspect::tests
