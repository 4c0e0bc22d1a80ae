#include "sensitive_detector/protection.h"

#include <gtest/gtest.h>

#include "database/test_protector.h"

namespace tavrelo::sensitive_detector {
namespace {

class ProtectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    database::set_secret_protector(std::make_shared<database::tests::ReversingProtector>());
  }
  void TearDown() override { database::set_secret_protector(nullptr); }
};

TEST_F(ProtectionTest, RoundTripKeepsTheText) {
  const auto stored = dpapi_protect("héllo wörld");
  ASSERT_TRUE(stored);
  EXPECT_TRUE(is_dpapi_protected(*stored));
  EXPECT_EQ(stored->find("héllo"), std::string::npos);
  EXPECT_EQ(dpapi_unprotect(*stored), "héllo wörld");
}

TEST_F(ProtectionTest, UnprotectRefusesForeignForms) {
  EXPECT_EQ(dpapi_unprotect("plain text"), std::nullopt);
  EXPECT_EQ(dpapi_unprotect("DPAPI:abc~"), std::nullopt);  // the prefix is case-sensitive
  EXPECT_EQ(dpapi_unprotect("dpapi:corrupted"), std::nullopt);
}

TEST(ProtectionWithoutProtectorTest, RefusesInsteadOfKeepingThePlainText) {
  database::set_secret_protector(nullptr);
  EXPECT_EQ(dpapi_protect("secret"), std::nullopt);
  EXPECT_EQ(dpapi_unprotect("dpapi:abc"), std::nullopt);
}

}  // namespace
}  // namespace tavrelo::sensitive_detector
