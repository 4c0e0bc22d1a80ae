#include "commands/snippets/file_commands.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "database/recorded_data_folder.h"
#include "desktop/files/desktop_files.h"
#include "desktop/files/guarded_opener.h"
#include "desktop/files/temp_file_opener.h"
#include "utils/base64.h"
#include "utils/threads/runtime.h"
#include "variable/template/evaluator.h"

namespace tavrelo::commands {

namespace {

namespace fs = std::filesystem;
using Text = std::string;
using ByteList = std::vector<std::uint8_t>;

Result<Json> preview_snippet(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text text, call.args.required<Text>("text"));
  // Made per call: it takes the services installed at that moment.
  const variable::TemplateEvaluator evaluator;
  TAVRELO_ASSIGN_OR_RETURN(auto expanded, evaluator.expand_snippet_text(text));
  return Json(std::move(expanded.text));
}

Status open_temp_bytes(const ByteList& bytes, std::string_view extension) {
  TAVRELO_ASSIGN_OR_RETURN(files::DesktopFiles desktop, files::desktop_files());
  TAVRELO_ASSIGN_OR_RETURN(fs::path temp_dir, desktop.folders->temp_folder());
  return files::open_temp_file_then_delete(desktop.opener, temp_dir, bytes, extension,
                                           runtime::process_runtime());
}

Result<Json> open_temp_text_file(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text text, call.args.required<Text>("text"));
  TAVRELO_ASSIGN_OR_RETURN(Text extension, call.args.required<Text>("extension"));
  TAVRELO_TRY(files::check_temp_extension(extension));
  TAVRELO_TRY(open_temp_bytes(ByteList(text.begin(), text.end()), extension));
  return Json(nullptr);
}

Result<Json> open_temp_binary_file(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(ByteList data, call.args.required<ByteList>("data"));
  TAVRELO_ASSIGN_OR_RETURN(Text extension, call.args.required<Text>("extension"));
  TAVRELO_TRY(files::check_temp_extension(extension));
  TAVRELO_TRY(open_temp_bytes(data, extension));
  return Json(nullptr);
}

Result<Json> open_temp_base64_file(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text encoded, call.args.required<Text>("base64Data"));
  TAVRELO_ASSIGN_OR_RETURN(Text extension, call.args.required<Text>("extension"));
  TAVRELO_TRY(files::check_temp_extension(extension));
  auto decoded = base64_decode(encoded);
  if (!decoded.ok()) return Error("Invalid base64: " + decoded.error_text());
  TAVRELO_TRY(open_temp_bytes(*decoded, extension));
  return Json(nullptr);
}

Result<Json> reveal_local_path(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text path, call.args.required<Text>("path"));
  TAVRELO_ASSIGN_OR_RETURN(files::DesktopFiles desktop, files::desktop_files());
  TAVRELO_TRY(files::reveal_path_safely(*desktop.opener, path));
  return Json(nullptr);
}

Result<Json> open_local_path(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text path, call.args.required<Text>("path"));
  TAVRELO_ASSIGN_OR_RETURN(files::DesktopFiles desktop, files::desktop_files());
  TAVRELO_ASSIGN_OR_RETURN(fs::path temp_dir, desktop.folders->temp_folder());
  TAVRELO_TRY(files::open_local_path(*desktop.opener, path, database::recorded_data_folder(), temp_dir));
  return Json(nullptr);
}

}  // namespace

void register_file_commands(CommandRegistry& registry) {
  registry.add("preview_snippet", preview_snippet);
  registry.add("open_temp_text_file", open_temp_text_file);
  registry.add("open_temp_binary_file", open_temp_binary_file);
  registry.add("open_temp_base64_file", open_temp_base64_file);
  registry.add("reveal_local_path", reveal_local_path);
  registry.add("open_local_path", open_local_path);
}

}  // namespace tavrelo::commands
