#include "services/journal/journal_run.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

#include "activity/journal/journal_analytics.h"
#include "activity/runtime/activity_services.h"
#include "activity/store/activity_database.h"
#include "services/journal/journal_generation.h"
#include "snippets/snippet_hooks.h"
#include "utils/threads/runtime.h"

namespace tavrelo::journal {
namespace {

std::atomic<bool> journal_generating{false};
// The day the started run is writing, while it runs.
std::mutex running_day_mutex;
std::optional<dates::Date> running_day;

void set_running_day(std::optional<dates::Date> day) {
  std::lock_guard lock(running_day_mutex);
  running_day = day;
}

// Holds the guard for one run: released by the run before it announces its end, or by the
// destructor when the run never gets to it (a task the runtime drops at shutdown).
class GenerationHold {
 public:
  GenerationHold() = default;
  ~GenerationHold() { release(); }
  GenerationHold(const GenerationHold&) = delete;
  GenerationHold& operator=(const GenerationHold&) = delete;

  void release() {
    if (held_) {
      set_running_day(std::nullopt);
      journal_generating.store(false);
    }
    held_ = false;
  }

 private:
  bool held_ = true;
};

Status generate_guarded(const activity::ActivityKey& key, const std::filesystem::path& db_path,
                        dates::Date date) {
  try {
    return generate_journal_for_date(key, db_path, date);
  } catch (const std::exception& error) {
    return Error(error.what());
  }
}

void run_generation(GenerationHold& hold, const activity::ActivityKey& key,
                    const std::filesystem::path& db_path, dates::Date date) {
  const auto started = std::chrono::steady_clock::now();
  const Status outcome = generate_guarded(key, db_path, date);
  hold.release();
  if (!outcome) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count();
    (void)activity::record_journal_analytics(database::AnalyticsAction::JournalGenerationFailed, false,
                                             dates::format_iso_date(date), std::nullopt, elapsed);
  }
  services::emit_all(kJournalGenerationCompleteEvent, journal_generation_payload(outcome));
}

}  // namespace

bool is_journal_generating() {
  return journal_generating.load();
}

Status generate_journal_unless_running(const activity::ActivityKey& key, const std::filesystem::path& db_path,
                                       dates::Date date) {
  {
    std::lock_guard lock(running_day_mutex);
    if (running_day == date) return {};
  }
  return generate_journal_for_date(key, db_path, date);
}

Json journal_generation_payload(const Status& outcome) {
  if (outcome) return Json{{"success", true}, {"error", nullptr}};
  return Json{{"success", false}, {"error", outcome.error_text()}};
}

Status start_journal_generation() {
  bool idle = false;
  if (!journal_generating.compare_exchange_strong(idle, true))
    return Error("Journal generation is already in progress");
  auto hold = std::make_shared<GenerationHold>();
  auto key = activity::read_stored_activity_key();
  if (!key) return key.error();
  auto db_path = activity::activity_db_path(activity::activity_data_dir());
  if (!db_path) return db_path.error();

  const dates::Date today = dates::local_date_of(process_clock().now());
  set_running_day(today);
  auto owned_key = std::make_shared<activity::ActivityKey>(std::move(key).value());
  runtime::process_runtime().spawn_blocking(
      [hold, owned_key, path = std::move(db_path).value(), today](const runtime::AbortHandle&) {
        run_generation(*hold, *owned_key, path, today);
      });
  return {};
}

}  // namespace tavrelo::journal
