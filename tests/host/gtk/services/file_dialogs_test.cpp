#include "host/gtk/file_dialogs.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <future>
#include <thread>

namespace tavrelo::host::gtk {
namespace {

// Answers like a user would and notes the thread it was asked on.
class ScriptedChooser : public DialogChooser {
 public:
  OpenDialogAnswer open(const OpenDialogOptions& options) override {
    note(options.title);
    return std::vector<std::filesystem::path>{"/tmp/a.txt", "/tmp/b.txt"};
  }
  SaveDialogAnswer save(const SaveDialogOptions& options) override {
    note(options.title);
    return std::filesystem::path("/tmp/out.json");
  }
  MessageAnswer message(const MessageDialogOptions& options) override {
    note(options.title);
    return MessageAnswer::yes;
  }

  std::vector<std::string> asked;
  std::vector<std::thread::id> asked_on;

 private:
  void note(const std::string& title) {
    asked.push_back(title);
    asked_on.push_back(std::this_thread::get_id());
  }
};

TEST(DialogsWithAChooser, QueuedAnswersComeFirstThenTheChooserAsksAndPickedPathsAreRecorded) {
  Dialogs dialogs;
  auto chooser = std::make_shared<ScriptedChooser>();
  dialogs.set_chooser(chooser);
  dialogs.queue_open_answer(std::vector<std::filesystem::path>{"/queued"});

  EXPECT_EQ(dialogs.open({"first"}), (OpenDialogAnswer{{"/queued"}}));
  EXPECT_EQ(dialogs.open({"second"}), (OpenDialogAnswer{{"/tmp/a.txt", "/tmp/b.txt"}}));
  EXPECT_EQ(dialogs.save({"third"}), SaveDialogAnswer("/tmp/out.json"));
  EXPECT_EQ(dialogs.message({"fourth", "Sure?", MessageKind::warning, MessageButtons::yes_no}),
            MessageAnswer::yes);

  EXPECT_EQ(chooser->asked, (std::vector<std::string>{"second", "third", "fourth"}));
  EXPECT_EQ(dialogs.requests().size(), 4u);
  EXPECT_EQ(dialogs.picked_paths(),
            (std::vector<std::filesystem::path>{"/queued", "/tmp/a.txt", "/tmp/b.txt", "/tmp/out.json"}));

  dialogs.set_chooser(nullptr);
  EXPECT_EQ(dialogs.message({"fifth", "Sure?", MessageKind::info, MessageButtons::yes_no}), MessageAnswer::no)
      << "without a chooser the dialog is dismissed";
}

TEST(MainThreadDialogs, AWorkerThreadsDialogRunsOnTheMainThreadAndGetsItsAnswer) {
  MainThread main;
  std::thread loop([&main] { main.run(); });
  auto chooser = std::make_shared<ScriptedChooser>();
  MainThreadDialogs dialogs(main, chooser);

  EXPECT_EQ(dialogs.open({"open"}), (OpenDialogAnswer{{"/tmp/a.txt", "/tmp/b.txt"}}));
  EXPECT_EQ(dialogs.save({"save"}), SaveDialogAnswer("/tmp/out.json"));
  EXPECT_EQ(dialogs.message({"ask"}), MessageAnswer::yes);
  const std::thread::id loop_id = loop.get_id();
  main.quit();
  loop.join();
  EXPECT_EQ(chooser->asked_on, (std::vector<std::thread::id>(3, loop_id)));
}

TEST(MainThreadDialogs, OnTheMainThreadItAsksAtOnceAndAStoppedMainThreadDismisses) {
  MainThread main;
  main.run_pending();  // this thread becomes the main thread
  auto chooser = std::make_shared<ScriptedChooser>();
  MainThreadDialogs dialogs(main, chooser);
  EXPECT_EQ(dialogs.message({"here"}), MessageAnswer::yes);
  EXPECT_EQ(chooser->asked_on, std::vector<std::thread::id>{std::this_thread::get_id()});

  main.quit();
  auto from_worker = std::async(std::launch::async, [&] {
    return std::make_tuple(dialogs.open({"late"}), dialogs.save({"late"}),
                           dialogs.message({"late", "", MessageKind::info, MessageButtons::ok_cancel}));
  });
  auto [opened, saved, answered] = from_worker.get();
  EXPECT_EQ(opened, std::nullopt);
  EXPECT_EQ(saved, std::nullopt);
  EXPECT_EQ(answered, MessageAnswer::cancel);
  EXPECT_EQ(chooser->asked.size(), 1u);
}

TEST(GtkDialogs, ResponsesAndFiltersTranslate) {
  struct ResponseCase {
    int response;
    MessageButtons buttons;
    MessageAnswer expected;
  };
  for (ResponseCase c :
       {ResponseCase{GTK_RESPONSE_OK, MessageButtons::ok_cancel, MessageAnswer::ok},
        ResponseCase{GTK_RESPONSE_CANCEL, MessageButtons::ok_cancel, MessageAnswer::cancel},
        ResponseCase{GTK_RESPONSE_YES, MessageButtons::yes_no, MessageAnswer::yes},
        ResponseCase{GTK_RESPONSE_NO, MessageButtons::yes_no, MessageAnswer::no},
        ResponseCase{GTK_RESPONSE_DELETE_EVENT, MessageButtons::ok, MessageAnswer::ok},
        ResponseCase{GTK_RESPONSE_DELETE_EVENT, MessageButtons::ok_cancel, MessageAnswer::cancel},
        ResponseCase{GTK_RESPONSE_DELETE_EVENT, MessageButtons::yes_no, MessageAnswer::no}}) {
    SCOPED_TRACE(c.response);
    EXPECT_EQ(message_answer(c.response, c.buttons), c.expected);
  }
  EXPECT_EQ(filter_patterns({"Data", {"json", ".csv", "*", ""}}),
            (std::vector<std::string>{"*.json", "*.csv", "*"}));
}

}  // namespace
}  // namespace tavrelo::host::gtk
