#include "platform/sound_file_codec.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "utils/shared_library.h"

namespace tavrelo::platform {

namespace {

// libsndfile reads through these callbacks from a span instead of a file.
struct SoundFileBytes {
  std::span<const std::uint8_t> data;
  sf_count_t position = 0;
};

sf_count_t sound_bytes_length(void* source) {
  return static_cast<sf_count_t>(static_cast<SoundFileBytes*>(source)->data.size());
}

sf_count_t sound_bytes_seek(sf_count_t offset, int whence, void* source) {
  auto& reader = *static_cast<SoundFileBytes*>(source);
  sf_count_t target = offset;
  if (whence == SEEK_CUR) target += reader.position;
  if (whence == SEEK_END) target += static_cast<sf_count_t>(reader.data.size());
  if (target < 0 || target > static_cast<sf_count_t>(reader.data.size())) return -1;
  reader.position = target;
  return reader.position;
}

sf_count_t sound_bytes_read(void* destination, sf_count_t count, void* source) {
  auto& reader = *static_cast<SoundFileBytes*>(source);
  const sf_count_t left = static_cast<sf_count_t>(reader.data.size()) - reader.position;
  const sf_count_t taken = std::clamp<sf_count_t>(count, 0, left);
  if (taken > 0)
    std::memcpy(destination, reader.data.data() + reader.position, static_cast<std::size_t>(taken));
  reader.position += taken;
  return taken;
}

sf_count_t sound_bytes_write(const void*, sf_count_t, void*) {
  return 0;
}

sf_count_t sound_bytes_tell(void* source) {
  return static_cast<SoundFileBytes*>(source)->position;
}

// libsndfile, opened at the first sound file read (a voice or a read-aloud sound): with its codecs
// it is a good part of what a start would otherwise load.
struct SoundFileFunctions {
  decltype(sf_open_virtual)* open_virtual = nullptr;
  decltype(sf_readf_float)* readf_float = nullptr;
  decltype(sf_error)* error = nullptr;
  decltype(sf_strerror)* strerror = nullptr;
  decltype(sf_close)* close = nullptr;
};

Result<SoundFileFunctions> open_sound_file_library() {
  SharedLibrary library("libsndfile.so.1");
  SoundFileFunctions f;
  library.bind(f.open_virtual, "sf_open_virtual");
  library.bind(f.readf_float, "sf_readf_float");
  library.bind(f.error, "sf_error");
  library.bind(f.strerror, "sf_strerror");
  library.bind(f.close, "sf_close");
  if (auto opened = library.status(); !opened)
    return Error("Sound files cannot be read here: " + opened.error_text());
  return f;
}

const Result<SoundFileFunctions>& sound_file_functions() {
  static const Result<SoundFileFunctions> functions = open_sound_file_library();
  return functions;
}

struct SoundFileCloser {
  void operator()(SNDFILE* file) const { sound_file_functions()->close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, SoundFileCloser>;

struct OpenedSound {
  SoundFile file;
  SF_INFO info{};
};

// `reader` must outlive the opened file.
Result<OpenedSound> open_sound(SoundFileBytes& reader) {
  static SF_VIRTUAL_IO io{sound_bytes_length, sound_bytes_seek, sound_bytes_read, sound_bytes_write,
                          sound_bytes_tell};
  TAVRELO_ASSIGN_OR_RETURN(const SoundFileFunctions sndfile, sound_file_functions());
  OpenedSound opened;
  opened.file.reset(sndfile.open_virtual(&io, SFM_READ, &opened.info, &reader));
  if (!opened.file) return Error(sndfile.strerror(nullptr));
  if (opened.info.channels <= 0 || opened.info.samplerate <= 0)
    return Error("the file names no channel or sample rate");
  return opened;
}

}  // namespace

Result<Sound> decode_sound_file(std::span<const std::uint8_t> data, std::string name) {
  SoundFileBytes reader{data};
  TAVRELO_ASSIGN_OR_RETURN(OpenedSound opened, open_sound(reader));
  Sound sound;
  sound.name = std::move(name);
  sound.sample_rate = static_cast<std::uint32_t>(opened.info.samplerate);
  sound.channels = static_cast<std::uint16_t>(std::min(opened.info.channels, 0xFFFF));
  // Read in blocks to the real end: the header's frame count is not trusted for the allocation.
  constexpr sf_count_t kBlockFrames = 16'384;
  std::vector<float> block(static_cast<std::size_t>(kBlockFrames) *
                           static_cast<std::size_t>(opened.info.channels));
  const SoundFileFunctions& sndfile = *sound_file_functions();
  while (true) {
    const sf_count_t frames = sndfile.readf_float(opened.file.get(), block.data(), kBlockFrames);
    if (frames <= 0) break;
    sound.samples.insert(sound.samples.end(), block.begin(),
                         block.begin() + frames * static_cast<sf_count_t>(opened.info.channels));
  }
  if (sndfile.error(opened.file.get()) != SF_ERR_NO_ERROR) return Error(sndfile.strerror(opened.file.get()));
  return sound;
}

Status check_sound_file(std::span<const std::uint8_t> data) {
  SoundFileBytes reader{data};
  TAVRELO_ASSIGN_OR_RETURN(OpenedSound opened, open_sound(reader));
  (void)opened;
  return {};
}

}  // namespace tavrelo::platform
