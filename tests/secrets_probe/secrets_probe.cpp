// Stores secrets and reads them back through the program's own library, on the X11 platform of
// the display in DISPLAY and the session bus in DBUS_SESSION_BUS_ADDRESS:
//   tavrelo_secrets_probe protect DATA_DIR PREFERENCE VALUE CLIPBOARD_TEXT
//       writes the secret preference and adds the (sensitive) text to the clipboard history
//   tavrelo_secrets_probe read DATA_DIR PREFERENCE...
//       prints {"preferences": {name: value or error}, "clipboard": [content, oldest first]}
// Its log lines go to standard error; the exit code is 1 when a step fails.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "clipboard/history/content_types.h"
#include "clipboard/history/entry_by_id.h"
#include "clipboard/history/history_store.h"
#include "database/preference_store.h"
#include "database/storage_init.h"
#include "platform/platform.h"
#include "setup/startup/service_wiring.h"
#include "utils/json.h"

namespace {

using namespace tavrelo;

constexpr int kMaxEntries = 20;

int protect(const std::vector<std::string>& args) {
  if (args.size() != 3) return 2;
  if (auto written = database::write_preference(args[0], args[1]); !written) {
    std::cerr << "preference: " << written.error_text() << '\n';
    return 1;
  }
  auto added = clipboard::add_clipboard_entry({args[2], std::string(clipboard::kTextType)});
  if (!added) {
    std::cerr << "clipboard: " << added.error_text() << '\n';
    return 1;
  }
  return 0;
}

int read(const std::vector<std::string>& names) {
  Json preferences = Json::object();
  for (const auto& name : names) {
    const auto value = database::read_preference(name);
    preferences[name] = value ? Json(value->value_or("")) : Json(value.error_text());
  }
  Json clipboard = Json::array();
  for (std::int64_t id = 1; id <= kMaxEntries; ++id) {
    const auto entries = clipboard::get_clipboard_entry_by_id(id);
    if (entries && !entries->empty()) clipboard.push_back(entries->front().content);
  }
  std::cout << Json{{"preferences", preferences}, {"clipboard", clipboard}}.dump() << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: tavrelo_secrets_probe protect|read DATA_DIR ...\n";
    return 2;
  }
  const std::string action = argv[1];
  const std::filesystem::path data_dir = argv[2];
  const std::vector<std::string> rest(argv + 3, argv + argc);

  auto made = platform::make_platform("x11", {data_dir, {}});
  if (!made) {
    std::cerr << made.error_text() << '\n';
    return 1;
  }
  const std::shared_ptr<platform::Platform> desktop = std::move(made).value();
  setup::connect_platform_services(desktop);
  if (const auto storage = database::initialize_storage(data_dir); !storage.database_ready) {
    std::cerr << storage.error.value_or("storage did not start") << '\n';
    return 1;
  }
  if (action == "protect") return protect(rest);
  if (action == "read") return read(rest);
  return 2;
}
