#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "utils/json_record.h"
#include "utils/result.h"

namespace tavrelo::telegram {

// The relay's Bot API replies, read strictly: a required member missing, of the wrong type or
// given twice fails the whole reply; unknown members are skipped.
struct Chat {
  std::int64_t id = 0;
};

struct PhotoSize {
  std::string file_id;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct Message {
  Chat chat;
  std::optional<std::string> text;
  std::optional<std::vector<PhotoSize>> photo;
  std::optional<std::string> caption;
};

struct Update {
  std::uint64_t update_id = 0;
  std::optional<Message> message;
};

struct GetUpdatesResponse {
  bool ok = false;
  std::optional<std::vector<Update>> result;
  std::optional<std::string> description;
};

struct FileResult {
  std::optional<std::string> file_path;
};

struct FileResponse {
  bool ok = false;
  std::optional<FileResult> result;
};

Result<GetUpdatesResponse> decode_updates(std::string_view body);
Result<FileResponse> decode_file(std::string_view body);

}  // namespace tavrelo::telegram

namespace tavrelo::json {

template <>
struct RecordTraits<telegram::Chat> {
  static constexpr std::string_view name = "Chat";
  static auto fields() { return std::make_tuple(field("id", &telegram::Chat::id)); }
};

template <>
struct RecordTraits<telegram::PhotoSize> {
  static constexpr std::string_view name = "PhotoSize";
  static auto fields() {
    return std::make_tuple(field("file_id", &telegram::PhotoSize::file_id),
                           field("width", &telegram::PhotoSize::width),
                           field("height", &telegram::PhotoSize::height));
  }
};

template <>
struct RecordTraits<telegram::Message> {
  static constexpr std::string_view name = "Message";
  static auto fields() {
    return std::make_tuple(field("chat", &telegram::Message::chat), field("text", &telegram::Message::text),
                           field("photo", &telegram::Message::photo),
                           field("caption", &telegram::Message::caption));
  }
};

template <>
struct RecordTraits<telegram::Update> {
  static constexpr std::string_view name = "Update";
  static auto fields() {
    return std::make_tuple(field("update_id", &telegram::Update::update_id),
                           field("message", &telegram::Update::message));
  }
};

template <>
struct RecordTraits<telegram::GetUpdatesResponse> {
  static constexpr std::string_view name = "GetUpdatesResponse";
  static auto fields() {
    return std::make_tuple(field("ok", &telegram::GetUpdatesResponse::ok),
                           field("result", &telegram::GetUpdatesResponse::result),
                           field("description", &telegram::GetUpdatesResponse::description));
  }
};

template <>
struct RecordTraits<telegram::FileResult> {
  static constexpr std::string_view name = "FileResult";
  static auto fields() { return std::make_tuple(field("file_path", &telegram::FileResult::file_path)); }
};

template <>
struct RecordTraits<telegram::FileResponse> {
  static constexpr std::string_view name = "FileResponse";
  static auto fields() {
    return std::make_tuple(field("ok", &telegram::FileResponse::ok),
                           field("result", &telegram::FileResponse::result));
  }
};

}  // namespace tavrelo::json
