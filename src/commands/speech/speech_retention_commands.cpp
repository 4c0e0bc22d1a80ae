#include "commands/speech/speech_retention_commands.h"

#include <sys/stat.h>

#include "desktop/files/desktop_files.h"
#include "desktop/files/guarded_opener.h"
#include "speech/retention/recordings_folder.h"
#include "speech/retention/retention_purge.h"
#include "speech/settings/settings_cache.h"
#include "speech/settings/settings_save.h"
#include "utils/utf8.h"

namespace tavrelo::commands {

namespace {

// The period is kept whatever its text; only a known one purges, and recordings wait for the
// next start-up or an explicit purge.
Result<Json> speech_set_retention_period(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string period, call.args.required<std::string>("period"));
  speech::DictationSettings settings = speech::get_speech_settings();
  settings.retention_period = period;
  speech::save_speech_settings(std::move(settings));
  if (const auto retention = static_cast<std::int64_t>(speech::speech_retention_seconds(period));
      retention > 0) {
    (void)speech::purge_expired_speech_history(retention);
    (void)speech::purge_expired_tts_history(retention);
  }
  return Json(nullptr);
}

// Never fails: a purge that fails counts as nothing deleted.
Result<Json> speech_purge_retention(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string period, call.args.required<std::string>("retentionPeriod"));
  const auto retention = static_cast<std::int64_t>(speech::speech_retention_seconds(period));
  if (retention == 0) return Json::array({0, 0});
  const std::int64_t history = speech::purge_expired_speech_history(retention).value_or(0);
  (void)speech::purge_expired_tts_history(retention);
  const std::int64_t recordings = speech::purge_expired_recordings(retention).value_or(0);
  return Json::array({history, recordings});
}

Result<Json> speech_get_recordings_dir(const CommandCall&) {
  return Json(utf8::to_valid(speech::speech_recordings_dir().string()));
}

Result<Json> speech_reveal_recordings_dir(const CommandCall&) {
  const std::filesystem::path folder = speech::speech_recordings_dir();
  TAVRELO_ASSIGN_OR_RETURN(files::DesktopFiles desktop, files::desktop_files());
  TAVRELO_TRY(files::open_path_safely(*desktop.opener, folder));
  return Json(nullptr);
}

Result<Json> speech_purge_all_recordings(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(const std::int64_t deleted, speech::purge_all_recordings());
  return Json(deleted);
}

// The path as given, untrimmed: a file or folder that exists and can be reached.
Result<Json> speech_verify_audio_file(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string path, call.args.required<std::string>("filePath"));
  if (utf8::trim_white_space(path).empty()) return Json(false);
  struct stat status {};
  return Json(::stat(path.c_str(), &status) == 0);
}

}  // namespace

void register_speech_retention_commands(CommandRegistry& registry) {
  registry.add("speech_set_retention_period", speech_set_retention_period);
  registry.add("speech_purge_retention", speech_purge_retention);
  registry.add("speech_get_recordings_dir", speech_get_recordings_dir);
  registry.add("speech_reveal_recordings_dir", speech_reveal_recordings_dir);
  registry.add("speech_purge_all_recordings", speech_purge_all_recordings);
  registry.add("speech_verify_audio_file", speech_verify_audio_file);
}

}  // namespace tavrelo::commands
