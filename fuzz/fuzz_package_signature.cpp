// Signature files from a release manifest, checked against a fixed package and key: nothing but
// a signature made with the key's secret half can pass, and no text may crash the check.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "services/updater/package_signature.h"
#include "utils/base64.h"

namespace {

// A well-formed key whose secret half nobody holds: "Ed", a key id of eight 0x11 and 32 bytes of
// 0x22 for the point.
std::string fixed_public_key() {
  std::string key = "Ed";
  key.append(8, '\x11');
  key.append(32, '\x22');
  return "untrusted comment: fuzz key\n" + tavrelo::base64_encode(key) + "\n";
}

const std::filesystem::path& package_file() {
  static const std::filesystem::path file = [] {
    std::string name = (std::filesystem::temp_directory_path() / "tavrelo_fuzz_package_XXXXXX").string();
    const int fd = ::mkstemp(name.data());
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(::write(fd, "release", 7) == 7);
    ::close(fd);
    std::atexit([] { std::filesystem::remove(package_file()); });
    return std::filesystem::path(name);
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string key = fixed_public_key();
  const std::string_view signature(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(!tavrelo::updater::verify_package_signature(package_file(), signature, key).ok());
  return 0;
}
