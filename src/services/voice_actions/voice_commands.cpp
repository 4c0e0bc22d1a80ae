#include "services/voice_actions/voice_commands.h"

#include <array>
#include <memory>
#include <vector>

#include "utils/regex.h"

namespace tavrelo::voice_actions {

namespace {

struct VoiceCommand {
  std::string_view phrase;
  std::string_view replacement;
};

// Longer phrases first where one contains another ("titik dua" before "titik"): later rows see
// what earlier ones wrote.
constexpr std::array<VoiceCommand, 26> kVoiceCommands{{
    {"new paragraph", "\n\n"},  {"next paragraph", "\n\n"},  {"paragraf baru", "\n\n"},
    {"new line", "\n"},         {"next line", "\n"},         {"baris baru", "\n"},
    {"full stop", "."},         {"question mark", "?"},      {"tanda tanya", "?"},
    {"exclamation mark", "!"},  {"tanda seru", "!"},         {"bullet point", "\n\xE2\x80\xA2 "},
    {"daftar baru", "\n\xE2\x80\xA2 "},                      {"open quote", "\""},
    {"close quote", "\""},      {"buka kutip", "\""},        {"tutup kutip", "\""},
    {"titik dua", ":"},         {"titik koma", ";"},         {"titik baru", ".\n"},
    {"period", "."},            {"titik", "."},              {"comma", ","},
    {"koma", ","},              {"colon", ":"},              {"semicolon", ";"},
}};

struct CompiledCommand {
  Regex::Pointer pattern;
  std::string_view replacement;
};

const std::vector<CompiledCommand>& compiled_commands() {
  static const std::vector<CompiledCommand> commands = [] {
    std::vector<CompiledCommand> compiled;
    for (const VoiceCommand& command : kVoiceCommands) {
      auto pattern = Regex::compile("(?i)\\b" + Regex::escape(command.phrase) + "\\b");
      if (pattern.ok()) compiled.push_back({std::move(pattern).value(), command.replacement});
    }
    return compiled;
  }();
  return commands;
}

}  // namespace

std::string apply_voice_commands(std::string_view text) {
  std::string result(text);
  for (const CompiledCommand& command : compiled_commands()) {
    result = command.pattern->replace_all(
        result, [&command](const RegexMatch&) { return std::string(command.replacement); });
  }
  return result;
}

}  // namespace tavrelo::voice_actions
