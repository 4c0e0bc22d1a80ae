#include <gtest/gtest.h>

#include "ollama/security.h"

namespace tavrelo::ollama {
namespace {

struct TrustCase {
  const char* url;
  bool trusted;
};

class TrustCheck : public ::testing::TestWithParam<TrustCase> {};

TEST_P(TrustCheck, JudgesTheParsedHost) {
  EXPECT_EQ(is_ollama_url_trusted(GetParam().url), GetParam().trusted) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, TrustCheck,
    ::testing::Values(
        TrustCase{"http://localhost:11434", true}, TrustCase{"HTTP://LOCALHOST:11434", true},
        TrustCase{"localhost:11434", false}, TrustCase{"ftp://localhost:11434", false},
        TrustCase{"https://172.16.0.5", true}, TrustCase{"https://172.31.9.9", true},
        TrustCase{"https://172.15.0.1", false}, TrustCase{"https://172.32.0.1", false},
        TrustCase{"https://172.300.0.1", false}, TrustCase{"http://10.1.2.3:11434/api", true},
        TrustCase{"http://192.168.1.20", true}, TrustCase{"http://0.0.0.0:11434", true},
        TrustCase{"http://127.0.0.1:11434", true}, TrustCase{"http://127.0.0.2:11434", false},
        TrustCase{"http://169.254.169.254/latest/meta-data", false},
        TrustCase{"http://10.0.0.1.metadata.google.internal", false},
        // Host names that merely look like private addresses are remote.
        TrustCase{"http://10.evil.example", false}, TrustCase{"http://192.168.1.5.evil.example", false},
        TrustCase{"http://fd.example.com", false}, TrustCase{"http://fe80.example.com", false},
        // The host is what follows the user part.
        TrustCase{"http://10.0.0.1@evil.example/", false}, TrustCase{"http://evil.example@10.0.0.1/", true},
        TrustCase{"http://[::1]:11434", true}, TrustCase{"http://[fd12:3456::1]:11434", true},
        TrustCase{"http://[fe80::1]", true}, TrustCase{"http://[2001:db8::1]:11434", false},
        TrustCase{"http://example.com", false}, TrustCase{"", false}));

}  // namespace
}  // namespace tavrelo::ollama

namespace tavrelo::ollama {
namespace {

TEST(TrustWarning, NamesTheAddressWithoutItsCredentials) {
  EXPECT_EQ(redact_url_credentials("https://user:pw@example.com:443/x@y"), "https://***@example.com:443/x@y");
  EXPECT_EQ(redact_url_credentials("http://example.com/a@b"), "http://example.com/a@b");
  const std::pair<const char*, bool> credentials[] = {
      {"http://user:pass@127.0.0.1:11434", true},
      {"https://user@example.com/", true},
      {"http://:pw@localhost", true},
      {"user:pass@localhost:11434", true},
      {"http://127.0.0.1:11434/a@b", false},
      {"http://127.0.0.1:11434?x=a@b", false},
      {"http://localhost:11434", false},
      {"", false},
  };
  for (const auto& [url, carries] : credentials) EXPECT_EQ(url_has_credentials(url), carries) << url;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(is_ollama_url_trusted("https://user:pw@example.com"));
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("SECURITY: Ollama URL 'https://***@example.com' is not a trusted local/private address."),
            std::string::npos)
      << logged;
  EXPECT_EQ(logged.find("pw"), std::string::npos);
}

}  // namespace
}  // namespace tavrelo::ollama

namespace tavrelo::ollama {
namespace {

TEST(LoopbackCheck, OnlyThisMachineCounts) {
  const std::pair<const char*, bool> cases[] = {
      {"http://127.0.0.1:11434", true},
      {"http://127.8.9.10", true},
      {"http://LOCALHOST:11434/", true},
      {"http://[::1]:11434", true},
      {"http://user@127.0.0.1:1/", true},
      {"http://192.168.1.20:11434", false},
      {"http://10.0.0.1", false},
      {"http://[fd12::1]", false},
      {"http://127.0.0.1.evil.example", false},
      {"http://evil.example@localhost.evil/", false},
      {"localhost:11434", false},
      {"", false},
  };
  for (const auto& [url, loopback] : cases) EXPECT_EQ(is_ollama_url_loopback(url), loopback) << url;
}

}  // namespace
}  // namespace tavrelo::ollama
