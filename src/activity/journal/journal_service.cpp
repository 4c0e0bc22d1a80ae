#include "activity/journal/journal_service.h"

#include "activity/runtime/activity_services.h"

namespace tavrelo::activity {

Result<std::vector<JournalEntry>> query_journal_entries(const JournalQuery& query) {
  TAVRELO_ASSIGN_OR_RETURN(EncryptedDatabase database, open_stored_activity_db());
  return list_journal_entries(database.connection(), query);
}

}  // namespace tavrelo::activity
