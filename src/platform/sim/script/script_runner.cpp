#include "platform/sim/script/script_runner.h"

#include <charconv>
#include <string_view>
#include <thread>

#include "platform/sim/script/script_screen_actions.h"
#include "platform/unicode.h"

namespace tavrelo::platform::sim {

namespace {

constexpr int kCopyAttempts = 100;
constexpr std::chrono::milliseconds kCopyRetryPause{1};

struct Line {
  std::string_view action;
  std::string_view rest;
};

Line split_action(std::string_view line) {
  const auto space = line.find(' ');
  if (space == std::string_view::npos) return {line, {}};
  return {line.substr(0, space), line.substr(space + 1)};
}

std::string unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[i + 1];
      if (next == 'n' || next == 't' || next == '\\') {
        out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

Result<int> parse_count(std::string_view text, std::string_view what) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0)
    return Error(std::string(what) + " must be a whole number, not \"" + std::string(text) + "\"");
  return value;
}

class ScriptRun {
 public:
  ScriptRun(SimDesktop& desktop, const ScriptOptions& options)
      : desktop_(desktop),
        speed_(options.default_speed),
        sleep_(options.sleep),
        settle_program_(options.settle_program),
        program_actions_(options.program_actions) {
    if (!sleep_) sleep_ = [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); };
  }

  Status run_line(std::string_view line) {
    const auto [action, rest] = split_action(line);
    if (action == "app") return start_app(rest);
    if (action == "focus") return focus(rest);
    if (action == "type") return type(unescape(rest));
    if (action == "speed") return set_speed(rest);
    if (action == "key") return press(rest);
    if (action == "click" && rest.empty()) {
      desktop_.click();
      return {};
    }
    if (action == "clip") return copy_to_clipboard(unescape(rest));
    if (action == "wait") return wait(rest);
    if (action == "password") return password(rest);
    if (action == "clipimage") return script_copy_image(desktop_, rest);
    if (action == "monitors") return script_set_monitors(desktop_, rest);
    if (action == "area") return script_set_focused_area(desktop_, rest);
    if (action == "fail") return script_fail(desktop_, rest);
    if (auto extra = program_actions_.find(action); extra != program_actions_.end())
      return extra->second(rest);
    return Error("unknown action \"" + std::string(line) + "\"");
  }

  Result<ScriptOutcome> outcome() {
    desktop_.settle();
    if (settle_program_) {
      TAVRELO_TRY(settle_program_());
      desktop_.settle();
    }
    ScriptOutcome outcome;
    if (const auto app = desktop_.last_active_app()) {
      outcome.text = desktop_.app_text(app->window);
      for (const auto& record : desktop_.injection_log(app->window))
        outcome.log_lines.push_back(record.to_json().dump());
      for (const auto& paste : desktop_.paste_log(app->window))
        outcome.log_lines.push_back(Json{{"paste", paste.to_json()}}.dump());
    }
    return outcome;
  }

 private:
  Status start_app(std::string_view rest) {
    const auto [exe, title] = split_action(rest);
    if (exe.empty()) return Error("app needs an executable name");
    AppSetup setup;
    setup.exe_name = std::string(exe);
    setup.title = utf8_to_utf16(title.empty() ? exe : title);
    desktop_.create_app(std::move(setup));
    return {};
  }

  Status focus(std::string_view exe) {
    const auto app = desktop_.find_app(exe);
    if (!app) return Error("no application \"" + std::string(exe) + "\"");
    desktop_.focus(app->window);
    return {};
  }

  Status type(const std::string& text) {
    for (char32_t ch : utf8_to_utf32(text)) {
      desktop_.type_text(utf32_to_utf8(std::u32string(1, ch)));
      sleep_(speed_);
    }
    return {};
  }

  // Like another program, tries again a moment later while the clipboard is held open.
  Status copy_to_clipboard(const std::string& text) {
    Status status = desktop_.set_clipboard_text(text);
    for (int attempt = 1; !status.ok() && attempt < kCopyAttempts; ++attempt) {
      sleep_(kCopyRetryPause);
      status = desktop_.set_clipboard_text(text);
    }
    return status;
  }

  Status set_speed(std::string_view rest) {
    TAVRELO_ASSIGN_OR_RETURN(const int ms, parse_count(rest, "speed"));
    speed_ = std::chrono::milliseconds(ms);
    return {};
  }

  Status press(std::string_view rest) {
    const auto [chord_text, count_text] = split_action(rest);
    TAVRELO_ASSIGN_OR_RETURN(const Chord chord, parse_chord(chord_text));
    int times = 1;
    if (!count_text.empty()) {
      TAVRELO_ASSIGN_OR_RETURN(times, parse_count(count_text, "the repeat count"));
    }
    desktop_.press_chord(chord, times);
    return {};
  }

  Status wait(std::string_view rest) {
    TAVRELO_ASSIGN_OR_RETURN(const int ms, parse_count(rest, "wait"));
    sleep_(std::chrono::milliseconds(ms));
    return {};
  }

  Status password(std::string_view rest) {
    PasswordVerdict verdict;
    if (rest == "on")
      verdict = PasswordVerdict::password;
    else if (rest == "off")
      verdict = PasswordVerdict::not_password;
    else if (rest == "undetermined")
      verdict = PasswordVerdict::undetermined;
    else
      return Error("password takes on, off or undetermined, not \"" + std::string(rest) + "\"");
    const auto app = desktop_.focused_app();
    if (!app) return Error("password needs a focused application");
    desktop_.set_password_verdict(app->window, verdict);
    return {};
  }

  SimDesktop& desktop_;
  std::chrono::milliseconds speed_;
  std::function<void(std::chrono::milliseconds)> sleep_;
  std::function<Status()> settle_program_;
  std::map<std::string, std::function<Status(std::string_view)>, std::less<>> program_actions_;
};

}  // namespace

Result<ScriptOutcome> run_script(std::istream& script, SimDesktop& desktop, const ScriptOptions& options) {
  ScriptRun run(desktop, options);
  std::string line;
  for (int number = 1; std::getline(script, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    if (auto status = run.run_line(line); !status.ok())
      return Error("line " + std::to_string(number) + ": " + status.error_text());
  }
  return run.outcome();
}

}  // namespace tavrelo::platform::sim
