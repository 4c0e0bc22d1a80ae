#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "speech/voices/voice_profile.h"
#include "utils/result.h"

// The voices directory: preset voice files installed from the program's resources, cloned
// reference audio as "<id>.wav", and the custom voices listed in "custom_voices.json".
namespace tavrelo::speech {

inline constexpr std::string_view kCustomVoicesFile = "custom_voices.json";
// A reference recording larger than this is refused.
inline constexpr std::uintmax_t kMaxReferenceAudioBytes = 50ull * 1024 * 1024;

struct VoiceFolders {
  std::filesystem::path voices;
  std::filesystem::path resources;  // holds "s2voices" with the presets' files
};

// "voices" in the application data folder, or "./data/voices" when that cannot be resolved.
std::filesystem::path voices_directory();
// The first existing "resources" beside the program, above it, in the working folder or three
// folders below the working folder; else the relative "resources".
std::filesystem::path voice_resources_folder();
VoiceFolders program_voice_folders();

// The presets, then the custom voices in file order (none when the file is missing or does not
// read as a list of voices). Creates the voices directory and copies missing preset files from
// the resources, logging each failure at WARN. Never fails.
std::vector<VoiceProfile> load_voice_profiles(const VoiceFolders& folders);
// Through the program's folders.
std::vector<VoiceProfile> list_voice_profiles();

// Removes the custom voice `voice_id` from the list and, for an id of the form "cloned-" and a
// lower-case UUID, the file "<id>.wav" in the voices directory (never another path). False when
// no custom voice has that id.
bool delete_voice_profile(const VoiceFolders& folders, std::string_view voice_id);

struct VoiceCloneRequest {
  std::string name;
  std::string gender;
  std::string description;
  std::string audio_path;
};

// Copies the reference recording unchanged into the voices directory as "<new id>.wav" and lists
// the new voice. The recording must be a regular file (not a link) of at most 50 MB that reads as
// sound. Fails with "Failed to create voices directory: ", "Source reference audio not found: "
// or "Failed to copy reference audio: " and the reason.
Result<VoiceProfile> clone_voice_profile(const VoiceFolders& folders, const VoiceCloneRequest& request);

}  // namespace tavrelo::speech
