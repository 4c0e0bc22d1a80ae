#include "services/tasks/today_cache.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tavrelo::tasks::tests {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

std::vector<TaskListItem> list_of(std::string id) {
  TaskListItem item;
  item.id = std::move(id);
  return {item};
}

TEST(TodayTaskCache, AListIsFreshForFewerThan300WholeSeconds) {
  TodayTaskCache cache;
  const Clock::SteadyTime start{};
  EXPECT_FALSE(cache.lookup(start).fresh);
  cache.store(cache.lookup(start).generation, start, list_of("a"));
  ASSERT_TRUE(cache.lookup(start + seconds(299) + milliseconds(999)).fresh);
  EXPECT_EQ(cache.lookup(start + seconds(299)).fresh->front().id, "a");
  EXPECT_FALSE(cache.lookup(start + seconds(300)).fresh);
}

TEST(TodayTaskCache, AnInvalidationEmptiesItAndVoidsReadsBegunBefore) {
  TodayTaskCache cache;
  const Clock::SteadyTime now{};
  cache.store(cache.lookup(now).generation, now, list_of("a"));
  const auto before_change = cache.lookup(now + seconds(400));  // stale: a read begins
  cache.invalidate();                                           // a change lands meanwhile
  cache.store(before_change.generation, now + seconds(401), list_of("stale"));
  EXPECT_FALSE(cache.lookup(now + seconds(401)).fresh);

  const auto after_change = cache.lookup(now + seconds(402));
  cache.store(after_change.generation, now + seconds(402), list_of("b"));
  EXPECT_EQ(cache.lookup(now + seconds(403)).fresh->front().id, "b");
  cache.invalidate();
  EXPECT_FALSE(cache.lookup(now + seconds(403)).fresh);
}

}  // namespace
}  // namespace tavrelo::tasks::tests
