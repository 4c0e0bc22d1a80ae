#include "host/desktop/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "host/server/local_socket.h"
#include "support/temp_dir.h"

namespace tavrelo::host {
namespace {

// Collects the launches a primary instance hears.
class LaunchInbox {
 public:
  PrimaryInstance::Handler handler() {
    return [this](InstanceLaunch launch) {
      std::lock_guard guard(mutex_);
      launches_.push_back(std::move(launch));
      arrived_.notify_all();
    };
  }
  std::vector<InstanceLaunch> wait_for(std::size_t count) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, std::chrono::seconds(10), [&] { return launches_.size() >= count; });
    return launches_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<InstanceLaunch> launches_;
};

std::unique_ptr<PrimaryInstance> claim_primary(const std::filesystem::path& dir, LaunchInbox& inbox) {
  auto claim = claim_single_instance(dir, {{"tavrelo"}, "/"}, inbox.handler());
  EXPECT_TRUE(claim.ok()) << (claim.ok() ? "" : claim.error_text());
  if (!claim.ok() || !std::holds_alternative<std::unique_ptr<PrimaryInstance>>(*claim)) return nullptr;
  return std::move(std::get<std::unique_ptr<PrimaryInstance>>(*claim));
}

TEST(SingleInstance, SecondStartForwardsItsArgumentsAndFolderToTheFirst) {
  testing::TempDir dir;
  LaunchInbox inbox;
  auto primary = claim_primary(dir.path(), inbox);
  ASSERT_TRUE(primary);

  InstanceLaunch second{{"tavrelo", "/home/u/notes.txt", "ünïcode path"}, "/home/u"};
  LaunchInbox unused;
  auto claim = claim_single_instance(dir.path(), second, unused.handler());
  ASSERT_TRUE(claim.ok()) << claim.error_text();
  EXPECT_TRUE(std::holds_alternative<ForwardedToPrimary>(*claim));

  auto launches = inbox.wait_for(1);
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0], second);
}

TEST(SingleInstance, SocketIsPrivateToTheUser) {
  testing::TempDir dir;
  LaunchInbox inbox;
  auto primary = claim_primary(dir.path(), inbox);
  ASSERT_TRUE(primary);
  struct stat info {};
  ASSERT_EQ(::stat((dir / "tavrelo.sock").c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(SingleInstance, AfterThePrimaryEndsTheNextStartBecomesPrimary) {
  testing::TempDir dir;
  LaunchInbox first_inbox;
  auto first = claim_primary(dir.path(), first_inbox);
  ASSERT_TRUE(first);
  first.reset();
  EXPECT_FALSE(std::filesystem::exists(dir / "tavrelo.sock"));

  LaunchInbox second_inbox;
  auto second = claim_primary(dir.path(), second_inbox);
  ASSERT_TRUE(second);
  LaunchInbox unused;
  auto claim = claim_single_instance(dir.path(), {{"tavrelo", "--autostart"}, "/"}, unused.handler());
  ASSERT_TRUE(claim.ok());
  EXPECT_EQ(second_inbox.wait_for(1).at(0).argv.at(1), "--autostart");
}

TEST(SingleInstance, MalformedMessageIsIgnoredAndThePrimaryKeepsServing) {
  testing::TempDir dir;
  LaunchInbox inbox;
  auto primary = claim_primary(dir.path(), inbox);
  ASSERT_TRUE(primary);

  for (std::string_view junk : {"not json", "{\"argv\": [1], \"cwd\": \"/\"}", "{\"argv\": []}"}) {
    auto connection = local_socket::connect_to(dir / "tavrelo.sock");
    ASSERT_TRUE(connection.ok());
    ASSERT_TRUE(local_socket::send_all_and_finish(connection->get(), junk).ok());
    auto reply = local_socket::receive_all(connection->get(), 64, std::chrono::seconds(10));
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(*reply, "") << "no acknowledgement for " << junk;
  }

  LaunchInbox unused;
  auto claim = claim_single_instance(dir.path(), {{"tavrelo", "ok"}, "/tmp"}, unused.handler());
  ASSERT_TRUE(claim.ok());
  auto launches = inbox.wait_for(1);
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].argv.back(), "ok");
}

}  // namespace
}  // namespace tavrelo::host
