#include "trigger/ai_prompt_request.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "snippet_engine/types/attachment_item.h"
#include "utils/base64.h"
#include "utils/log.h"
#include "utils/random.h"
#include "utils/utf8.h"

namespace tavrelo::trigger {

namespace {

constexpr std::string_view kAiHandlerTarget = "tavrelo_lib::trigger::ai_handler";
constexpr std::string_view kAttachedFile = "attached_file";

Result<std::string> read_whole_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error("could not open " + path.filename().string());
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Error("could not read " + path.filename().string());
  return bytes;
}

bool path_exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// "{id}_{file_name}" is one plain file name: no separator, not "." or "..".
bool is_single_component(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::optional<std::filesystem::path> attachment_path(const snippets::AttachmentItem& item, const std::string& uuid,
                                                     const std::optional<std::filesystem::path>& attachments_dir) {
  if (item.file_path) return std::filesystem::path(*item.file_path);
  if (!attachments_dir || !is_uuid_text(uuid)) return std::nullopt;
  const std::string file = item.id + "_" + item.file_name;
  if (!is_single_component(file)) return std::nullopt;
  return *attachments_dir / uuid / file;
}

bool is_image_item(const snippets::AttachmentItem& item) {
  return item.type == "image" || (item.file_type && item.file_type->starts_with("image/"));
}

std::string final_component_or_default(std::string_view path) {
  const std::string name = std::filesystem::path(path).filename().string();
  return name.empty() ? std::string(kAttachedFile) : name;
}

void take_attachments(const snippets::Snippet& snippet, const std::optional<std::filesystem::path>& attachments_dir,
                      AiPromptRequest& request) {
  if (!snippet.attachments) return;
  auto items = snippets::parse_attachment_items(*snippet.attachments);
  if (!items) return;
  for (const snippets::AttachmentItem& item : *items) {
    const auto path = attachment_path(item, snippet.uuid, attachments_dir);
    if (!path || !path_exists(*path)) continue;
    auto bytes = read_whole_file(*path);
    if (is_image_item(item)) {
      if (!bytes) continue;
      request.image_data = "data:" + item.file_type.value_or("image/png") + ";base64," + base64_encode(*bytes);
    } else if (!bytes) {
      log::warn(kAiHandlerTarget, "[TRIGGER] Failed to read attachment text file: " + bytes.error_text());
    } else {
      request.document_context = utf8::to_valid(*bytes);
      request.document_name = item.file_name;
    }
  }
}

void take_fallback_document(const snippets::Snippet& snippet, AiPromptRequest& request) {
  if (snippet.file_path && path_exists(*snippet.file_path)) {
    auto bytes = read_whole_file(*snippet.file_path);
    if (bytes) {
      request.document_context = utf8::to_valid(*bytes);
      request.document_name = final_component_or_default(*snippet.file_path);
      return;
    }
    log::warn(kAiHandlerTarget, "[TRIGGER] Failed to read fallback file: " + bytes.error_text());
  }
  if (!snippet.file_data) return;
  auto decoded = base64_decode(*snippet.file_data);
  if (!decoded) return;
  std::string text(decoded->begin(), decoded->end());
  if (!utf8::is_valid(text)) return;
  request.document_context = std::move(text);
  request.document_name =
      snippet.file_path ? final_component_or_default(*snippet.file_path) : std::string(kAttachedFile);
}

}  // namespace

AiPromptRequest build_ai_prompt_request(const snippets::Snippet& snippet, bool trailing_space,
                                        const std::optional<std::filesystem::path>& attachments_dir) {
  AiPromptRequest request;
  request.prompt = snippet.snippet;
  request.keyword = snippet.keyword;
  request.name = snippet.name;
  request.erase_count = utf8::count_chars(snippet.keyword) + (trailing_space ? 1 : 0);
  take_attachments(snippet, attachments_dir, request);
  if (!request.image_data && snippet.image_data && !snippet.image_data->empty())
    request.image_data = snippet.image_data;
  if (!request.document_context) take_fallback_document(snippet, request);
  return request;
}

Json ai_prompt_object(const AiPromptRequest& request) {
  Json object = Json::object();
  object["prompt"] = request.prompt;
  object["keyword"] = request.keyword;
  object["name"] = request.name;
  if (request.image_data) object["imageData"] = *request.image_data;
  if (request.document_context) {
    object["documentContext"] = *request.document_context;
    if (request.document_name) object["documentName"] = *request.document_name;
  }
  return object;
}

}  // namespace tavrelo::trigger
