#include "clipboard/history/history_export.h"

#include <ctime>

#include "clipboard/history/content_types.h"
#include "clipboard/history/history_query.h"
#include "sensitive_detector/protection.h"
#include "utils/base64.h"
#include "utils/file_modes.h"
#include "utils/threads/guarded_value.h"

namespace tavrelo::clipboard {

namespace {

constexpr std::string_view kSensitiveExcluded = "Content: [SENSITIVE CONTENT EXCLUDED FROM EXPORT]";

GuardedValue<ExportConfirmation>& confirmation_slot() {
  static GuardedValue<ExportConfirmation> slot;
  return slot;
}

bool user_confirms_export() {
  const ExportConfirmation confirm = confirmation_slot().get();
  return confirm && confirm(kExportWarningTitle, kExportWarningText);
}

std::string local_time_text(Clock::WallTime time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&seconds, &local);
  char buffer[32];
  const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
  return std::string(buffer, length);
}

bool has_image(const ClipboardEntry& entry) {
  return entry.content_type == kImageType && entry.image_data;
}

std::string image_file_name(std::int64_t id) {
  return "entry_" + std::to_string(id) + ".png";
}

// The base64 after a data-URL prefix, when there is one.
std::string_view image_base64(std::string_view data) {
  const auto comma = data.find(',');
  return comma == std::string_view::npos ? data : data.substr(comma + 1);
}

// Decoding or writing failures skip the file; only the folder's creation fails the export.
Status write_images(const std::vector<ClipboardEntry>& entries, const std::filesystem::path& folder) {
  bool folder_ready = false;
  for (const auto& entry : entries) {
    if (!has_image(entry)) continue;
    if (!folder_ready) {
      if (auto created = create_folders_for_user(folder); !created) {
        return Error("Failed to create images directory: " + created.error_text());
      }
      folder_ready = true;
    }
    auto bytes = base64_decode(image_base64(*entry.image_data));
    if (!bytes) continue;
    const std::string_view raw(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    (void)write_file_for_user(folder / image_file_name(entry.id), raw);
  }
  return {};
}

}  // namespace

void set_export_confirmation(ExportConfirmation confirm) {
  confirmation_slot().set(std::move(confirm));
}

std::filesystem::path export_images_folder(const std::filesystem::path& export_file) {
  return export_file.parent_path() / (export_file.stem().string() + "_images");
}

std::string format_clipboard_export(const std::vector<ClipboardEntry>& entries,
                                    std::string_view images_folder_name, Clock::WallTime exported_at) {
  std::string text = "=== Tavrelo Clipboard History Export ===\n";
  text += "Exported at: " + local_time_text(exported_at) + "\n";
  text += "Total Entries: " + std::to_string(entries.size()) + "\n\n";
  std::size_t number = 0;
  for (const auto& entry : entries) {
    text += "--- Entry " + std::to_string(++number) + " ---\n";
    text += "Time: " + entry.created_at + "\n";
    if (entry.source_app && !entry.source_app->empty()) text += "App: " + *entry.source_app + "\n";
    text += "Type: " + entry.content_type + "\n";
    if (has_image(entry)) {
      text += "Content: Image exported to ./" + std::string(images_folder_name) + "/" +
              image_file_name(entry.id) + "\n\n";
    } else if (sensitive_detector::is_dpapi_protected(entry.content)) {
      text += std::string(kSensitiveExcluded) + "\n\n";
    } else {
      text += "Content:\n" + entry.content + "\n\n";
    }
  }
  return text;
}

Result<std::int64_t> export_clipboard_history(const std::filesystem::path& path) {
  if (!user_confirms_export()) return Error(std::string(kExportCancelled));
  TAVRELO_ASSIGN_OR_RETURN(auto entries,
                           list_clipboard_history({std::nullopt, kEveryRow, 0, std::nullopt, true, false}));
  const auto images_folder = export_images_folder(path);
  const std::string text =
      format_clipboard_export(entries, images_folder.filename().string(), process_clock().now());
  TAVRELO_TRY(write_images(entries, images_folder));
  TAVRELO_TRY(write_file_for_user(path, text));
  return static_cast<std::int64_t>(entries.size());
}

}  // namespace tavrelo::clipboard
