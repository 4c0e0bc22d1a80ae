#include "database/user_data.h"

#include "database/shared_connection.h"

namespace tavrelo::database {

namespace {
constexpr std::string_view kDeleteUserData =
    "DELETE FROM snippets; DELETE FROM groups; DELETE FROM chat_history;";
}

Status delete_user_data() {
  return shared_connection().with_connection([](Connection& connection) {
    return in_transaction(connection, [&] { return connection.execute(kDeleteUserData); });
  });
}

}  // namespace tavrelo::database
