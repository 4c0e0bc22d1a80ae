#include "services/tasks/todoist_sync.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "database/preference_store.h"
#include "fakes/fake_todoist.h"
#include "services/tasks/store/todoist_task_map.h"
#include "services/tasks/todoist_api_base.h"
#include "services/tasks/todoist_sync_download.h"
#include "snippets/snippet_hooks.h"
#include "support/recording_event_sink.h"
#include "support/runtime_steps.h"
#include "support/shared_sql.h"
#include "task_fixture.h"

namespace tavrelo::tasks::tests {
namespace {

using namespace std::chrono_literals;
using fakes::FakeJson;
using tavrelo::testing::first_column_texts;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Texts = std::vector<std::string>;

FakeJson item(const std::string& id, const std::string& content, FakeJson extra = FakeJson::object()) {
  FakeJson task = {{"id", id}, {"content", content}, {"priority", 1}};
  task.update(extra);
  return task;
}

std::string sync_reply(const FakeJson& items, bool full_sync = true, const std::string& cursor = "c1") {
  return FakeJson{{"sync_token", cursor}, {"full_sync", full_sync}, {"items", items}}.dump();
}

// Imports against the fake Todoist on a runtime timed by the manual clock, recording the events.
class TodoistSyncTest : public TaskStoreTest {
 protected:
  void SetUp() override {
    TaskStoreTest::SetUp();
    at("2025-03-05T10:00:00Z");
    ASSERT_TRUE(set_todoist_api_base(todoist_.api_base()).ok());
    ASSERT_TRUE(database::write_preference("todoist_api_token", "tok-5").ok());
    services::set_event_sink(std::make_shared<tavrelo::testing::RecordingEventSink>(events_));
  }
  void TearDown() override {
    runtime_.wait_idle();
    services::set_event_sink(nullptr);
    ASSERT_TRUE(set_todoist_api_base(kDefaultTodoistApiBase).ok());
  }

  bool over() const { return events_.count(kSyncCompleteEvent) + events_.count(kSyncErrorEvent) > 0; }
  void advance(Clock::Duration by) {
    tavrelo::testing::advance_and_run_due(*clock_, runtime_, by);
    runtime_.wait_idle();
  }
  // Starts a run and moves the clock through its pauses until it is over.
  void sync() {
    ASSERT_TRUE(start_todoist_sync(runtime_).ok());
    runtime_.wait_idle();
    for (int pause = 0; pause < 1000 && !over(); ++pause) advance(50ms);
    ASSERT_TRUE(over());
  }
  Task linked(const std::string& todoist_id, CreateTaskInput input) {
    Task task = create(std::move(input));
    EXPECT_TRUE(store_todoist_mapping(task.id, todoist_id).ok());
    return task;
  }
  Texts local_titles() { return first_column_texts("SELECT title FROM todo_tasks ORDER BY sort_order"); }

  fakes::FakeTodoist todoist_;
  runtime::Runtime runtime_{2, 2, clock_};
  tavrelo::testing::RecordedEvents events_;
};

TEST_F(TodoistSyncTest, ARunCreatesRefreshesAndCompletesByTheFieldTable) {
  const Task kept =
      linked("1", {.title = "Old", .description = "keep", .due_date = "2025-03-01", .tags = Tags{"old"}});
  const Task gone = linked("2", {.title = "Gone in Todoist"});
  todoist_.reply(200, sync_reply(FakeJson::array({item("1", "Renamed", {{"priority", 4}}),
                                                  item("3", "New",
                                                       {{"priority", 0},
                                                        {"description", "d"},
                                                        {"labels", {"x"}},
                                                        {"due",
                                                         {{"date", "2025-03-07"},
                                                          {"datetime", "2025-03-07T10:00:00Z"},
                                                          {"is_recurring", true},
                                                          {"string", "Every 2 weeks"}}}}),
                                                  item("4", "Deleted there", {{"is_deleted", true}})})));
  sync();

  ASSERT_THAT(todoist_.request_lines(), ElementsAre("POST /sync"));
  EXPECT_EQ(todoist_.requests()[0].header("content-type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(todoist_.requests()[0].header("authorization"), "Bearer tok-5");
  EXPECT_EQ(todoist_.requests()[0].body, "sync_token=*&resource_types=%5B%22items%22%5D");

  const Task refreshed = read(kept.id).value();
  EXPECT_EQ(refreshed.title, "Renamed");
  EXPECT_EQ(refreshed.priority, 1);
  EXPECT_EQ(refreshed.description, "keep");
  EXPECT_EQ(refreshed.tags, Tags{"old"});
  EXPECT_EQ(refreshed.due_date, std::nullopt);

  const Texts created = first_column_texts(
      "SELECT t.priority || '|' || t.description || '|' || t.due_date || '|' || t.recurrence || '|' || "
      "t.tags || '|' || m.todoist_id FROM todo_tasks t JOIN todoist_task_map m ON m.local_id = t.id "
      "WHERE t.title = 'New'");
  EXPECT_THAT(created, ElementsAre(R"(4|d|2025-03-07|biweekly|["x"]|3)"));
  EXPECT_THAT(local_titles(), ::testing::Not(::testing::Contains("Deleted there")));

  EXPECT_EQ(read(gone.id)->status, "completed");
  EXPECT_EQ(get_mapped_todoist_id(gone.id), std::nullopt);

  EXPECT_EQ(events_.names().front(), kSyncStartedEvent);
  EXPECT_THAT(events_.payloads_of(kSyncCompleteEvent), ElementsAre(Json(1)));
  const auto names = events_.names();
  EXPECT_THAT(Texts(names.end() - 3, names.end()),
              ElementsAre(kSyncCompleteEvent, "tasks:updated", "cache:invalidated"));
  EXPECT_TRUE(database::read_preference(kLastSyncedAtKey).value().has_value());
}

TEST_F(TodoistSyncTest, PagingFollowsTheCursorUntilFullSyncTheSameCursorOrTheFirstOne) {
  struct Case {
    const char* name;
    std::vector<std::string> replies;
    Texts bodies;
  };
  const Case cases[] = {
      {"full sync",
       {sync_reply(FakeJson::array(), true, "c1")},
       {"sync_token=*&resource_types=%5B%22items%22%5D"}},
      {"new cursor",
       {sync_reply(FakeJson::array(), false, "c 2"), sync_reply(FakeJson::array(), false, "c 2")},
       {"sync_token=*&resource_types=%5B%22items%22%5D", "sync_token=c+2&resource_types=%5B%22items%22%5D"}},
      {"first cursor again",
       {sync_reply(FakeJson::array(), false, "*")},
       {"sync_token=*&resource_types=%5B%22items%22%5D"}},
      {"no cursor", {R"({"full_sync":false})"}, {"sync_token=*&resource_types=%5B%22items%22%5D"}},
  };
  for (const Case& c : cases) {
    todoist_.reset();
    for (const std::string& reply : c.replies) todoist_.queue_reply("POST", "/sync", {200, reply, {}});
    ASSERT_TRUE(download_todoist_items("tok").ok()) << c.name;
    Texts bodies;
    for (const auto& request : todoist_.requests()) bodies.push_back(request.body);
    EXPECT_EQ(bodies, c.bodies) << c.name;
  }
}

TEST_F(TodoistSyncTest, ProgressCountsEveryItemAndPausesFollowItemsZeroTenAndTwenty) {
  FakeJson items = FakeJson::array();
  for (int i = 0; i < 25; ++i) items.push_back(item("id" + std::to_string(i), "task " + std::to_string(i)));
  todoist_.reply(200, sync_reply(items));
  ASSERT_TRUE(start_todoist_sync(runtime_).ok());
  runtime_.wait_idle();
  std::vector<std::size_t> progress_after_each_pause{events_.count(kSyncProgressEvent)};
  advance(49ms);
  EXPECT_EQ(events_.count(kSyncProgressEvent), 1u);
  for (int pause = 0; pause < 3; ++pause) {
    advance(pause == 0 ? 1ms : 50ms);
    progress_after_each_pause.push_back(events_.count(kSyncProgressEvent));
  }
  EXPECT_THAT(progress_after_each_pause, ElementsAre(1u, 11u, 21u, 26u));

  const auto progress = events_.payloads_of(kSyncProgressEvent);
  for (std::size_t i = 0; i < progress.size(); ++i) {
    EXPECT_EQ(progress[i]["current"], i);
    EXPECT_EQ(progress[i]["total"], 25);
    EXPECT_DOUBLE_EQ(progress[i]["percentage"].get<double>(), 4.0 * static_cast<double>(i));
  }
  EXPECT_THAT(events_.payloads_of(kSyncCompleteEvent), ElementsAre(Json(25)));
  EXPECT_EQ(local_titles().size(), 25u);
}

TEST_F(TodoistSyncTest, ARunWithoutItemsStillFinishes) {
  todoist_.reply(200, sync_reply(FakeJson::array()));
  sync();
  EXPECT_THAT(events_.payloads_of(kSyncProgressEvent),
              ElementsAre(Json{{"current", 0}, {"total", 0}, {"percentage", 100.0}}));
  EXPECT_THAT(events_.payloads_of(kSyncCompleteEvent), ElementsAre(Json(0)));
}

TEST_F(TodoistSyncTest, AFailedDownloadReportsItsTextAndChangesNothing) {
  struct Case {
    int status;
    const char* body;
    const char* error_start;
  };
  const Task task = linked("9", {.title = "linked"});
  for (const Case& c : {Case{401, "bad token", "Unauthorized: API token is invalid or missing."},
                        Case{200, "{not json", "Failed to parse Todoist tasks response: "}}) {
    events_.clear();
    todoist_.reply(c.status, c.body);
    sync();
    EXPECT_THAT(events_.names(), ElementsAre(kSyncStartedEvent, kSyncErrorEvent)) << c.body;
    EXPECT_THAT(events_.payloads_of(kSyncErrorEvent).at(0).get<std::string>(), HasSubstr(c.error_start));
  }
  EXPECT_EQ(read(task.id)->status, "active");
  EXPECT_EQ(database::read_preference(kLastSyncedAtKey).value(), std::nullopt);
}

// An unreadable item or a cut download cannot tell which linked tasks are gone.
TEST_F(TodoistSyncTest, AnUnreadableItemKeepsTheUnseenLinkedTasksActive) {
  const Task task = linked("9", {.title = "linked"});
  todoist_.reply(200,
                 sync_reply(FakeJson::array({item("9", "fraction", {{"priority", 2.5}}), item("5", "ok")})));
  sync();
  EXPECT_EQ(read(task.id)->status, "active");
  EXPECT_EQ(get_mapped_todoist_id(task.id), "9");
  EXPECT_THAT(events_.payloads_of(kSyncCompleteEvent), ElementsAre(Json(1)));
}

TEST_F(TodoistSyncTest, TheDownloadStopsPastTheItemLimitAsIncomplete) {
  FakeJson items = FakeJson::array();
  for (std::size_t i = 0; i <= kTodoistDownloadItemLimit; ++i) items.push_back(item(std::to_string(i), "x"));
  todoist_.reply(200, sync_reply(items, false, "next"));
  const auto download = download_todoist_items("tok");
  ASSERT_TRUE(download.ok()) << download.error_text();
  EXPECT_EQ(download->items.size(), kTodoistDownloadItemLimit + 1);
  EXPECT_FALSE(download->complete);
  EXPECT_EQ(todoist_.request_lines().size(), 1u);
}

TEST_F(TodoistSyncTest, AnUnseenRecurringTaskMovesOnOnceAndIsUnlinked) {
  const Task task = linked("7", {.title = "Weekly review", .due_date = "2025-03-05", .recurrence = "weekly"});
  todoist_.reply(200, sync_reply(FakeJson::array()));
  sync();
  events_.clear();
  sync();
  const Task after = read(task.id).value();
  EXPECT_EQ(after.status, "active");
  EXPECT_EQ(after.due_date, "2025-03-12");
  EXPECT_EQ(get_mapped_todoist_id(task.id), std::nullopt);
}

TEST_F(TodoistSyncTest, StartingNeedsATokenAndNeverRunsTwiceAtOnce) {
  ASSERT_TRUE(database::delete_preference("todoist_api_token").ok());
  const Status refused = start_todoist_sync(runtime_);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error_text(), "No Todoist token configured. Please save your API token first.");
  EXPECT_TRUE(events_.names().empty());

  ASSERT_TRUE(database::write_preference("todoist_api_token", "tok-5").ok());
  todoist_.reply(200, sync_reply(FakeJson::array({item("1", "a"), item("2", "b")})));
  ASSERT_TRUE(start_todoist_sync(runtime_).ok());
  runtime_.wait_idle();  // paused after the first item
  EXPECT_TRUE(start_todoist_sync(runtime_).ok());
  advance(50ms);
  EXPECT_EQ(events_.count(kSyncStartedEvent), 1u);
  EXPECT_EQ(todoist_.request_lines().size(), 1u);
  EXPECT_THAT(events_.payloads_of(kSyncCompleteEvent), ElementsAre(Json(2)));
}

TEST(TodoistRecurrence, FollowsTheDueWords) {
  struct Case {
    std::optional<TodoistDue> due;
    std::optional<std::string> expected;
  };
  const auto recurring = [](std::optional<std::string> words) {
    return TodoistDue{.date = "2025-03-05", .string = std::move(words), .is_recurring = true};
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt},
      {TodoistDue{.string = "every week", .is_recurring = false}, std::nullopt},
      {TodoistDue{.string = "every week"}, std::nullopt},
      {recurring(std::nullopt), "daily"},
      {recurring("every 2 weeks"), "biweekly"},
      {recurring("every 12 weeks"), "biweekly"},
      {recurring("Biweekly"), "biweekly"},
      {recurring("EVERY WEEK"), "weekly"},
      {recurring("every month"), "monthly"},
      {recurring("every year"), "yearly"},
      {recurring("every day"), "daily"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(todoist_recurrence_from_due(c.due), c.expected)
        << (c.due && c.due->string ? *c.due->string : "-");
}

}  // namespace
}  // namespace tavrelo::tasks::tests
