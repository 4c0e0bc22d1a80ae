#include "core/tokenizer/vocabulary_fixture.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdlib>

namespace tavrelo::tokenizer {
namespace {

// EVP directly: the general encoder in utils sets up megabytes of buffer per call, which over
// hundreds of short entries dominates these tests (under the sanitizers, for seconds).
std::string base64_of(std::string_view bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(written));
  return text;
}

}  // namespace

std::string rank_file_text_with(const std::vector<std::string>& merged) {
  std::string text;
  Rank rank = 0;
  const auto add = [&](std::string_view bytes) {
    text += base64_of(bytes) + " " + std::to_string(rank++) + "\n";
  };
  for (int byte = 0; byte < 256; ++byte) add(std::string(1, static_cast<char>(byte)));
  for (const std::string& bytes : merged) add(bytes);
  return text;
}

Vocabulary vocabulary_with(const std::vector<std::string>& merged) {
  Result<Vocabulary> parsed = Vocabulary::parse(rank_file_text_with(merged));
  if (!parsed) {
    ADD_FAILURE() << parsed.error_text();
    std::abort();
  }
  return std::move(parsed).value();
}

}  // namespace tavrelo::tokenizer
