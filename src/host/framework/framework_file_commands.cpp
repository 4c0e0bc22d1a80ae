#include <cstdint>
#include <string>

#include "host/bridge/path_grants.h"
#include "host/desktop/opener.h"
#include "host/framework/framework_commands.h"
#include "host/server/page_file_io.h"
#include "utils/path_safety.h"
#include "utils/utf8.h"
#include "window_model/window_registry.h"

namespace tavrelo::host {

namespace {

// The most any page accepts in one file; reading a larger one whole would bring the page down.
constexpr std::uint64_t kMaxReadBytes = std::uint64_t{100} << 20;
constexpr std::string_view kOpenRefusal = "Only the file this window has just saved may be opened";
constexpr std::string_view kWriteRefusal =
    "Only the file just chosen in this window's save dialog may be written";
constexpr std::string_view kDataFolderRefusal =
    "Files in the program's data folder are not written for pages";

Result<std::string> string_argument(const Json& arguments, std::string_view key, std::string_view missing) {
  auto it = arguments.find(key);
  if (it == arguments.end() || !it->is_string()) return Error(std::string(missing));
  return it->get<std::string>();
}

Result<std::string> read_handed_over(const WindowRegistry& windows, std::string_view caller,
                                     const Json& arguments) {
  TAVRELO_ASSIGN_OR_RETURN(std::string path, string_argument(arguments, "path", "Missing file path"));
  if (!windows.was_handed_over(caller, path))
    return Error("Only files dropped on, picked for or opened in this window may be read");
  return read_regular_file(path, kMaxReadBytes);
}

}  // namespace

void add_file_commands(FrameworkCommands& commands, const WindowRegistry& windows, WritableFiles writable) {
  commands.add_bytes("plugin:fs|read_file", [&windows](std::string_view caller, const Json& arguments) {
    return read_handed_over(windows, caller, arguments);
  });
  commands.add("plugin:fs|read_text_file",
               [&windows](std::string_view caller, const Json& arguments) -> Result<Json> {
                 TAVRELO_ASSIGN_OR_RETURN(std::string text, read_handed_over(windows, caller, arguments));
                 if (!utf8::is_valid(text)) return Error("Failed to read file: the file is not UTF-8 text");
                 return Json(std::move(text));
               });
  commands.add("plugin:fs|write_text_file",
               [writable](std::string_view caller, const Json& arguments) -> Result<Json> {
                 TAVRELO_ASSIGN_OR_RETURN(std::string path,
                                          string_argument(arguments, "path", "Missing file path"));
                 TAVRELO_ASSIGN_OR_RETURN(std::string contents,
                                          string_argument(arguments, "contents", "Missing text contents"));
                 if (!writable.save_targets->take(caller, path)) return Error(std::string(kWriteRefusal));
                 if (!writable.data_folder.empty() && lies_within(writable.data_folder, path, true))
                   return Error(std::string(kDataFolderRefusal));
                 TAVRELO_TRY(write_chosen_file(path, contents));
                 if (writable.saved_files) writable.saved_files->grant(caller, std::move(path));
                 return Json(nullptr);
               });
}

void add_opener_commands(FrameworkCommands& commands, Opener& opener,
                         std::shared_ptr<PathGrants> saved_files) {
  commands.add("plugin:opener|open_path",
               [&opener, saved_files](std::string_view caller, const Json& arguments) -> Result<Json> {
                 TAVRELO_ASSIGN_OR_RETURN(std::string path,
                                          string_argument(arguments, "path", "Missing file path"));
                 if (!saved_files->take(caller, path)) return Error(std::string(kOpenRefusal));
                 TAVRELO_TRY(opener.open_saved_file(path));
                 return Json(nullptr);
               });
  commands.add("plugin:opener|open_url", [&opener](std::string_view, const Json& arguments) -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(std::string url, string_argument(arguments, "url", "Missing address"));
    TAVRELO_TRY(opener.open_url(url));
    return Json(nullptr);
  });
}

}  // namespace tavrelo::host
