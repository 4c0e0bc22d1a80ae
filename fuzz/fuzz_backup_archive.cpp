// A backup archive chosen by the user: whatever it holds, reading it never leaves its limits and
// no attachment entry names a path outside the attachments folder.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "backup/attachment_extraction.h"
#include "backup/backup_documents.h"
#include "backup/zip_archive.h"
#include "fuzz/fuzz_check.h"
#include "utils/unique_fd.h"

namespace {

constexpr std::uint64_t kFuzzEntryLimit = 1 << 20;

void check_target(const std::string& name) {
  const auto target = tavrelo::backup::attachment_target(name);
  if (!target) return;
  FUZZ_CHECK(!target->empty());
  for (const auto& part : *target) {
    FUZZ_CHECK(!part.empty() && part != "." && part != "..");
    FUZZ_CHECK(part.find_first_of(std::string("/\\\0", 3)) == std::string::npos);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrelo::backup;
  tavrelo::UniqueFd file(memfd_create("backup", MFD_CLOEXEC));
  if (!file.valid() || ::write(file.get(), data, size) != static_cast<ssize_t>(size)) return 0;
  auto archive = ZipReader::open("/proc/self/fd/" + std::to_string(file.get()));
  if (!archive.ok()) return 0;
  for (std::uint64_t index = 0; index < archive->entry_count(); ++index) {
    auto name = archive->entry_name(index);
    if (!name.ok()) continue;
    check_target(*name);
    auto bytes = archive->read(index, kFuzzEntryLimit);
    if (!bytes.ok()) continue;
    FUZZ_CHECK(bytes->size() <= kFuzzEntryLimit);
    if (*name == "manifest.json") (void)parse_backup_manifest(*bytes);
    if (*name == "backup.json") (void)parse_backup_data(*bytes);
  }
  return 0;
}
