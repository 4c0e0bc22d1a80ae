#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "injection/injector.h"
#include "injection/key_sender.h"
#include "platform/clipboard.h"
#include "snippet_engine/types/snippet.h"
#include "trigger/substitution_request.h"
#include "utils/clock.h"
#include "utils/result.h"
#include "variable/template/template_types.h"

namespace tavrelo::engine {

// What one expansion records before it touches the screen.
struct UsageRecord {
  std::string uuid;
  std::string keyword;
  std::string name;
  std::string final_text;
  std::int64_t elapsed_ms = 0;
  Clock::WallTime triggered_at;  // when the records were taken, before the erase
};

// The services the substitution engine works with; the program wires the real ones, tests their
// own. Each function may be left empty, which skips that step.
struct SubstitutionServices {
  clipboard::Injector& injector;
  clipboard::KeySender& keys;
  platform::Clipboard& clipboard;
  Clock& clock;
  std::function<Result<variable::EvaluationResult>(std::string_view text,
                                                   const variable::CaptureContext& capture)>
      evaluate;
  // Shows the input form and waits for the answers.
  std::function<Result<std::string>(std::string_view text)> resolve_input_variables;
  // Injects evaluated text fragment by fragment; returns the text actually injected.
  std::function<std::string(std::string_view text, std::optional<std::int32_t> caret_offset)>
      inject_fragments;
  // The file of a file-type snippet, written out when it is stored inline.
  std::function<std::optional<std::string>(const snippets::Snippet& snippet, std::string_view default_name)>
      resolve_content_file;
  // Last-used time, usage row, audit row and analytics event.
  std::function<void(const UsageRecord& record)> record_usage;
  // Leaves the expanded text on the clipboard, unrecorded by the history, unless another program
  // has copied since the clipboard was at `since`.
  std::function<void(std::string_view text, std::uint32_t since)> leave_text_on_clipboard;
  // At the erase: the characters the user typed into the application meanwhile that it already
  // has (see TypedBuffer::take_delivered_chars); they are erased with the keyword. None when an
  // edit reached it meanwhile: nothing is erased or typed.
  std::function<std::optional<std::size_t>()> take_delivered_chars;
  std::function<std::optional<std::string>(std::string_view key)> read_preference;
  std::function<bool()> foreground_is_terminal;
  std::function<std::optional<std::filesystem::path>()> attachments_dir;
  // Shows a desktop notification; empty while the window framework is not running.
  std::function<void(std::string_view title, std::string_view body)> notify;
};

struct SubstitutionOutcome {
  std::string final_text;  // empty when input resolution failed
  bool erased = false;     // the keyword (and the typed-ahead characters) were erased
};

// Turns one snippet into input in the foreground application: captures, asks for input values,
// evaluates, adapts case, records the use, erases the keyword, injects by content type, leaves
// the text on the clipboard and notifies. Runs to its end on the calling task's thread.
SubstitutionOutcome run_substitution(const trigger::SubstitutionRequest& request,
                                     SubstitutionServices& services);

}  // namespace tavrelo::engine
