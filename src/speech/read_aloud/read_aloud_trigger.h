#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "utils/json.h"
#include "utils/json_record.h"
#include "utils/result.h"

// Read-aloud: the native side picks the text and the reader's parameters and announces them to
// the pages, whose speech overlay shows the words and speaks them.
namespace tavrelo::speech {

inline constexpr std::string_view kReadAloudStartEvent = "speech://read-aloud-start";
inline constexpr std::string_view kNoTextToReadAloud = "No text available to read aloud";
// Read instead when the shortcut finds nothing on the clipboard.
inline constexpr std::string_view kNothingHighlightedInstruction =
    "Tidak ada teks yang disorot. Silakan sorot teks di aplikasi mana pun lalu tekan shortcut lagi.";
inline constexpr std::uint32_t kMinReaderWpm = 100;
inline constexpr std::uint32_t kMaxReaderWpm = 1000;

struct ReadAloudPayload {
  std::string text;
  std::uint64_t word_count = 0;
  std::uint64_t chunk_size = 1;
  std::uint32_t wpm = 250;
  std::string voice_id;
  std::string language;
};

// What a read-aloud run reaches of the program.
struct ReadAloudHost {
  // The clipboard's current text, or why it could not be read.
  std::function<Result<std::string>()> read_clipboard_text;
  // Brings up the speech overlay, where the reader runs; it must return at once.
  std::function<void()> open_reader;
  // An event to every page; its delivery is not checked.
  std::function<void(std::string_view event, const Json& payload)> emit_all;
};

// The text given (else the clipboard's, else the instruction above) with the reader's
// parameters from the speech settings and the stored active voice and language. Fails only
// for a blank given text.
Result<ReadAloudPayload> plan_read_aloud(const ReadAloudHost& host, std::optional<std::string> text);

// Plans, logs the parameters (never the text), opens the reader and emits the start event.
Status trigger_read_aloud(const ReadAloudHost& host, std::optional<std::string> text);

}  // namespace tavrelo::speech

namespace tavrelo::json {

template <>
struct RecordTraits<speech::ReadAloudPayload> {
  using R = speech::ReadAloudPayload;
  static constexpr std::string_view name = "ReadAloudPayload";
  static auto fields() {
    return std::make_tuple(field("text", &R::text), field("word_count", &R::word_count),
                           field("chunk_size", &R::chunk_size), field("wpm", &R::wpm),
                           field("voice_id", &R::voice_id), field("language", &R::language));
  }
};

}  // namespace tavrelo::json
