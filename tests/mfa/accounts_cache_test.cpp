#include "mfa/accounts/accounts_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "utils/clock.h"

namespace tavrelo::mfa {
namespace {

using namespace std::chrono_literals;

class AccountsCacheTest : public ::testing::Test {
 protected:
  AccountsCacheTest() { set_process_clock(clock_); }
  ~AccountsCacheTest() override {
    invalidate_mfa_accounts_cache();
    set_process_clock(std::make_shared<RealClock>());
  }
  static MfaAccountList named(const std::string& alias) {
    MfaAccountSummary account;
    account.alias = alias;
    return std::make_shared<const std::vector<MfaAccountSummary>>(1, account);
  }
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
};

TEST_F(AccountsCacheTest, AListReadBeforeAChangeIsNotKeptAfterIt) {
  const auto generation = mfa_accounts_cache_generation();
  invalidate_mfa_accounts_cache();  // an account changed while the list was being read
  cache_mfa_accounts(kAllAccountsCacheKey, named("stale"), generation);
  EXPECT_EQ(cached_mfa_accounts(kAllAccountsCacheKey), nullptr);
  cache_mfa_accounts(kAllAccountsCacheKey, named("fresh"), mfa_accounts_cache_generation());
  ASSERT_NE(cached_mfa_accounts(kAllAccountsCacheKey), nullptr);
  EXPECT_EQ(cached_mfa_accounts(kAllAccountsCacheKey)->at(0).alias, "fresh");
}

TEST_F(AccountsCacheTest, EntriesLiveSixHundredSecondsAndFiftyAtMost) {
  cache_mfa_accounts(kAllAccountsCacheKey, named("a"), mfa_accounts_cache_generation());
  clock_->advance(599s);
  EXPECT_NE(cached_mfa_accounts(kAllAccountsCacheKey), nullptr);
  clock_->advance(1s);
  EXPECT_EQ(cached_mfa_accounts(kAllAccountsCacheKey), nullptr);
  invalidate_mfa_accounts_cache();
  for (int i = 0; i < 50; ++i)
    cache_mfa_accounts("key" + std::to_string(i), named("x"), mfa_accounts_cache_generation());
  EXPECT_NE(cached_mfa_accounts("key0"), nullptr);
  cache_mfa_accounts("one more", named("y"), mfa_accounts_cache_generation());
  EXPECT_EQ(cached_mfa_accounts("key0"), nullptr) << "a full cache is emptied first";
  EXPECT_NE(cached_mfa_accounts("one more"), nullptr);
}

}  // namespace
}  // namespace tavrelo::mfa
