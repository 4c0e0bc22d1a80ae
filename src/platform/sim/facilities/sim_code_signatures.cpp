#include "platform/sim/facilities/sim_code_signatures.h"

#include "utils/sha256.h"

namespace tavrelo::platform::sim {

Status SimCodeSignatures::verify_publisher(const std::filesystem::path& file, std::string_view publisher) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string digest, sha256_file_hex(file));
  std::lock_guard lock(core_.mutex);
  const auto found = core_.signed_programs.find(digest);
  if (found == core_.signed_programs.end()) return Error("the file is not signed");
  if (found->second.publisher != publisher)
    return Error("the file is signed by " + found->second.publisher + ", not by " + std::string(publisher));
  return {};
}

}  // namespace tavrelo::platform::sim
