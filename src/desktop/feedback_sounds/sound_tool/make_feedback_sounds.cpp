// Build-time tool: writes the six feedback sound files into the folder named on its command line.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "desktop/feedback_sounds/sound_tool/tone_synthesis.h"
#include "desktop/feedback_sounds/sound_tool/vorbis_encoding.h"

namespace fs = std::filesystem;
using namespace tavrelo::services::sound_tool;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " OUTPUT_FOLDER\n";
    return 2;
  }
  const fs::path folder = argv[1];
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    std::cerr << "cannot create " << folder << ": " << error.message() << "\n";
    return 1;
  }
  for (const FeedbackSoundSpec& spec : feedback_sound_specs()) {
    const std::vector<float> samples = synthesise(spec.tone);
    auto encoded = encode_ogg_vorbis(samples, kSampleRate);
    if (!encoded.ok()) {
      std::cerr << spec.file_name << ": " << encoded.error_text() << "\n";
      return 1;
    }
    std::ofstream out(folder / spec.file_name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(encoded->data()), static_cast<std::streamsize>(encoded->size()));
    if (!out) {
      std::cerr << "cannot write " << (folder / spec.file_name) << "\n";
      return 1;
    }
  }
  return 0;
}
