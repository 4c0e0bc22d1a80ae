#include "speech/voices/voice_library.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "desktop/files/app_data_folder.h"
#include "platform/sound_file_codec.h"
#include "speech/unix_millis.h"
#include "utils/log.h"
#include "utils/random.h"
#include "utils/unique_fd.h"

namespace tavrelo::speech {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kVoicesLogTarget = "tavrelo_lib::speech::tts::voices";
constexpr std::string_view kClonedPrefix = "cloned-";

std::string errno_text(int error) {
  return std::error_code(error, std::generic_category()).message();
}

std::vector<VoiceProfile> read_custom_voices(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  auto voices = json::read_text<std::vector<VoiceProfile>>(text.str());
  return voices ? std::move(voices).value() : std::vector<VoiceProfile>{};
}

void write_custom_voices(const fs::path& file, const std::vector<VoiceProfile>& voices) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << json::write_value(voices).dump(2);
}

void install_preset_files(const VoiceFolders& folders) {
  for (const VoiceProfile& preset : preset_voice_profiles()) {
    const std::string file_name = preset.id + ".s2voice";
    const fs::path target = folders.voices / file_name;
    std::error_code error;
    if (fs::exists(fs::symlink_status(target, error))) continue;
    const fs::path source = folders.resources / "s2voices" / file_name;
    if (fs::copy_file(source, target, fs::copy_options::none, error)) {
      log::info(kVoicesLogTarget, "Installed preset voice profile " + preset.id);
    } else {
      log::warn(kVoicesLogTarget, "Preset voice profile " + preset.id + " not bundled (" + source.string() +
                                      "): " + error.message());
    }
  }
}

// Only what this program names a clone's recording: "cloned-" and a lower-case UUID.
bool is_clone_id(std::string_view id) {
  if (!id.starts_with(kClonedPrefix)) return false;
  const std::string_view uuid = id.substr(kClonedPrefix.size());
  return is_uuid_text(uuid) && uuid.find_first_of("ABCDEF") == std::string_view::npos;
}

Result<std::vector<std::uint8_t>> read_reference_audio(const std::string& path) {
  const std::string refused = "Failed to copy reference audio: ";
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) {
    if (errno == ELOOP) return Error(refused + "the file is a symbolic link");
    return Error(refused + errno_text(errno));
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) return Error(refused + errno_text(errno));
  if (!S_ISREG(status.st_mode)) return Error(refused + "not a regular file");
  if (static_cast<std::uintmax_t>(status.st_size) > kMaxReferenceAudioBytes)
    return Error(refused + "the file is larger than 50 MB");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Error(refused + errno_text(errno));
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  if (Status sound = platform::check_sound_file(bytes); !sound.ok())
    return Error(refused + "not an audio file (" + sound.error_text() + ")");
  return bytes;
}

// A new file only: an existing name (a link included) is never written through.
Status write_new_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  const std::string refused = "Failed to copy reference audio: ";
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd.valid()) return Error(refused + errno_text(errno));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      const std::string reason = errno_text(errno);
      fd.reset();
      ::unlink(path.c_str());
      return Error(refused + reason);
    }
    done += static_cast<std::size_t>(wrote);
  }
  if (fd.close_now() != 0) {
    const std::string reason = errno_text(errno);
    ::unlink(path.c_str());
    return Error(refused + reason);
  }
  return {};
}

}  // namespace

fs::path voices_directory() {
  Result<fs::path> app_folder = files::app_data_folder();
  return app_folder ? *app_folder / "voices" : fs::path(".") / "data" / "voices";
}

fs::path voice_resources_folder() {
  std::vector<fs::path> candidates;
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (!error && executable.has_parent_path()) {
    candidates.push_back(executable.parent_path() / "resources");
    candidates.push_back(executable.parent_path().parent_path() / "resources");
  }
  const fs::path working = fs::current_path(error);
  if (!error) {
    candidates.push_back(working / "resources");
    candidates.push_back(working / ".." / ".." / ".." / "resources");
  }
  for (const fs::path& candidate : candidates) {
    if (fs::is_directory(candidate, error)) return candidate;
  }
  return "resources";
}

VoiceFolders program_voice_folders() {
  return {voices_directory(), voice_resources_folder()};
}

std::vector<VoiceProfile> load_voice_profiles(const VoiceFolders& folders) {
  std::error_code error;
  fs::create_directories(folders.voices, error);
  if (error) {
    log::warn(kVoicesLogTarget,
              "Failed to create voices directory " + folders.voices.string() + ": " + error.message());
  } else {
    install_preset_files(folders);
  }
  std::vector<VoiceProfile> voices = preset_voice_profiles();
  std::vector<VoiceProfile> custom = read_custom_voices(folders.voices / kCustomVoicesFile);
  voices.insert(voices.end(), std::make_move_iterator(custom.begin()), std::make_move_iterator(custom.end()));
  return voices;
}

std::vector<VoiceProfile> list_voice_profiles() {
  return load_voice_profiles(program_voice_folders());
}

bool delete_voice_profile(const VoiceFolders& folders, std::string_view voice_id) {
  const fs::path list_file = folders.voices / kCustomVoicesFile;
  std::error_code error;
  if (!fs::exists(list_file, error)) return false;
  std::vector<VoiceProfile> voices = read_custom_voices(list_file);
  const auto found = std::find_if(voices.begin(), voices.end(),
                                  [&](const VoiceProfile& voice) { return voice.id == voice_id; });
  if (found == voices.end()) return false;
  voices.erase(found);
  // The recording this program copied, by the id's own name; never the stored path, which the
  // file lets anyone point anywhere.
  if (is_clone_id(voice_id)) ::unlink((folders.voices / (std::string(voice_id) + ".wav")).c_str());
  write_custom_voices(list_file, voices);
  (void)load_voice_profiles(folders);
  return true;
}

Result<VoiceProfile> clone_voice_profile(const VoiceFolders& folders, const VoiceCloneRequest& request) {
  std::error_code error;
  if (!fs::exists(folders.voices, error)) {
    fs::create_directories(folders.voices, error);
    if (error) return Error("Failed to create voices directory: " + error.message());
  }
  struct stat link_status {};
  if (request.audio_path.empty() || ::lstat(request.audio_path.c_str(), &link_status) != 0)
    return Error("Source reference audio not found: " + request.audio_path);
  TAVRELO_ASSIGN_OR_RETURN(const std::vector<std::uint8_t> audio, read_reference_audio(request.audio_path));

  VoiceProfile profile;
  profile.id = std::string(kClonedPrefix) + new_uuid_v4();
  const fs::path copy = folders.voices / (profile.id + ".wav");
  TAVRELO_TRY(write_new_file(copy, audio));
  profile.name = request.name;
  profile.is_preset = false;
  profile.gender = request.gender;
  profile.description = request.description;
  profile.sample_audio_path = copy.string();
  profile.created_at = now_unix_millis();
  profile.tags = {"custom", "cloned"};

  const fs::path list_file = folders.voices / kCustomVoicesFile;
  std::vector<VoiceProfile> voices =
      fs::exists(list_file, error) ? read_custom_voices(list_file) : std::vector<VoiceProfile>{};
  voices.push_back(profile);
  write_custom_voices(list_file, voices);
  (void)load_voice_profiles(folders);
  log::info(kVoicesLogTarget,
            "Successfully cloned new voice profile '" + profile.name + "' (" + profile.id + ")");
  return profile;
}

}  // namespace tavrelo::speech
