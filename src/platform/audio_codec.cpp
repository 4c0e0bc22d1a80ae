#include "platform/audio_codec.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace tavrelo::platform {

namespace {

// libvorbisfile reads through these callbacks from a span instead of a file.
struct MemoryReader {
  std::span<const std::uint8_t> data;
  std::size_t position = 0;
};

std::size_t read_memory(void* destination, std::size_t size, std::size_t count, void* source) {
  auto& reader = *static_cast<MemoryReader*>(source);
  if (size == 0) return 0;
  const std::size_t wanted = std::min(count, (reader.data.size() - reader.position) / size);
  if (wanted == 0) return 0;
  std::memcpy(destination, reader.data.data() + reader.position, wanted * size);
  reader.position += wanted * size;
  return wanted;
}

int seek_memory(void* source, ogg_int64_t offset, int whence) {
  auto& reader = *static_cast<MemoryReader*>(source);
  const auto size = static_cast<ogg_int64_t>(reader.data.size());
  ogg_int64_t target = offset;
  if (whence == SEEK_CUR) target += static_cast<ogg_int64_t>(reader.position);
  if (whence == SEEK_END) target += size;
  if (target < 0 || target > size) return -1;
  reader.position = static_cast<std::size_t>(target);
  return 0;
}

long tell_memory(void* source) {
  return static_cast<long>(static_cast<MemoryReader*>(source)->position);
}

class VorbisFile {
 public:
  VorbisFile() = default;
  ~VorbisFile() {
    if (open_) ov_clear(&file_);
  }
  VorbisFile(const VorbisFile&) = delete;
  VorbisFile& operator=(const VorbisFile&) = delete;

  bool open(MemoryReader& reader) {
    const ov_callbacks callbacks{read_memory, seek_memory, nullptr, tell_memory};
    open_ = ov_open_callbacks(&reader, &file_, nullptr, 0, callbacks) == 0;
    return open_;
  }
  OggVorbis_File* get() { return &file_; }

 private:
  OggVorbis_File file_{};
  bool open_ = false;
};

}  // namespace

Result<Sound> decode_ogg_vorbis(std::span<const std::uint8_t> data, std::string name) {
  MemoryReader reader{data};
  VorbisFile file;
  if (!file.open(reader)) return Error("Not an Ogg Vorbis stream");
  const vorbis_info* info = ov_info(file.get(), -1);
  if (info == nullptr || info->channels <= 0 || info->rate <= 0) return Error("Ogg Vorbis decoding failed");

  Sound sound;
  sound.name = std::move(name);
  sound.sample_rate = static_cast<std::uint32_t>(info->rate);
  sound.channels = static_cast<std::uint16_t>(info->channels);
  int section = 0;
  for (;;) {
    float** channels = nullptr;
    const long frames = ov_read_float(file.get(), &channels, 4096, &section);
    if (frames == 0) break;
    if (frames < 0) return Error("Ogg Vorbis decoding failed");
    // A chained stream may change its layout; feedback sounds never do, so such a stream is refused.
    const vorbis_info* current = ov_info(file.get(), section);
    if (current == nullptr || current->channels != sound.channels) return Error("Ogg Vorbis decoding failed");
    for (long frame = 0; frame < frames; ++frame)
      for (int channel = 0; channel < sound.channels; ++channel)
        sound.samples.push_back(channels[channel][frame]);
  }
  return sound;
}

}  // namespace tavrelo::platform
