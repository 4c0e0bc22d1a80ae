#include "desktop/feedback_sounds/sound_tool/vorbis_encoding.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace tavrelo::services::sound_tool {

namespace {

constexpr int kStreamSerial = 0x7A5E;
constexpr float kQuality = 0.4f;
constexpr std::size_t kBlockFrames = 1024;

void append_page(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// The encoder's state, released in reverse order of its set-up.
class VorbisEncoder {
 public:
  VorbisEncoder() {
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
  }
  ~VorbisEncoder() {
    if (stream_open_) ogg_stream_clear(&stream_);
    if (block_open_) vorbis_block_clear(&block_);
    if (dsp_open_) vorbis_dsp_clear(&dsp_);
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  VorbisEncoder(const VorbisEncoder&) = delete;
  VorbisEncoder& operator=(const VorbisEncoder&) = delete;

  Status start(std::uint32_t sample_rate, std::vector<std::uint8_t>& out) {
    if (vorbis_encode_init_vbr(&info_, 1, static_cast<long>(sample_rate), kQuality) != 0)
      return Error("Vorbis encoder set-up failed");
    dsp_open_ = vorbis_analysis_init(&dsp_, &info_) == 0;
    if (!dsp_open_) return Error("Vorbis encoder set-up failed");
    block_open_ = vorbis_block_init(&dsp_, &block_) == 0;
    stream_open_ = ogg_stream_init(&stream_, kStreamSerial) == 0;
    if (!block_open_ || !stream_open_) return Error("Vorbis encoder set-up failed");

    ogg_packet identification;
    ogg_packet comments;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
    ogg_stream_packetin(&stream_, &identification);
    ogg_stream_packetin(&stream_, &comments);
    ogg_stream_packetin(&stream_, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) append_page(out, page);
    return {};
  }

  // An empty block ends the stream.
  void write(std::span<const float> block, std::vector<std::uint8_t>& out) {
    if (!block.empty()) {
      float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(block.size()));
      std::ranges::copy(block, buffer[0]);
    }
    vorbis_analysis_wrote(&dsp_, static_cast<int>(block.size()));
    drain(out);
  }

 private:
  void drain(std::vector<std::uint8_t>& out) {
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
        ogg_stream_packetin(&stream_, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&stream_, &page) != 0) append_page(out, page);
      }
    }
    ogg_page page;
    if (ogg_stream_eos(&stream_) == 0) return;
    while (ogg_stream_flush(&stream_, &page) != 0) append_page(out, page);
  }

  vorbis_info info_{};
  vorbis_comment comment_{};
  vorbis_dsp_state dsp_{};
  vorbis_block block_{};
  ogg_stream_state stream_{};
  bool dsp_open_ = false;
  bool block_open_ = false;
  bool stream_open_ = false;
};

}  // namespace

Result<std::vector<std::uint8_t>> encode_ogg_vorbis(std::span<const float> samples,
                                                    std::uint32_t sample_rate) {
  std::vector<std::uint8_t> out;
  VorbisEncoder encoder;
  TAVRELO_TRY(encoder.start(sample_rate, out));
  for (std::size_t offset = 0; offset < samples.size(); offset += kBlockFrames)
    encoder.write(samples.subspan(offset, std::min(kBlockFrames, samples.size() - offset)), out);
  encoder.write({}, out);
  return out;
}

}  // namespace tavrelo::services::sound_tool
