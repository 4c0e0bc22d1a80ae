// Differential test: the C++ encoder against the reference JavaScript encoder on a few thousand
// generated texts, run once through scripts/tokenizer/oracle.js.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "core/tokenizer/cl100k_fixture.h"
#include "core/tokenizer/text_generator.h"

namespace tavrelo::tokenizer {
namespace {

const std::filesystem::path kScripts = TAVRELO_TOKENIZER_SCRIPTS;

struct PipeCloser {
  void operator()(std::FILE* pipe) const { pclose(pipe); }
};

std::string shell_quoted(const std::filesystem::path& path) {
  std::string quoted = "'";
  for (const char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The oracle's tokens for each text, one line each; nothing when it did not run to the end.
std::optional<std::vector<std::vector<Rank>>> oracle_tokens(const std::vector<std::string>& texts) {
  testing::TempDir folder;
  const std::filesystem::path input = folder / "texts.jsonl";
  {
    std::ofstream out(input, std::ios::binary);
    for (const std::string& text : texts) out << nlohmann::json(text).dump() << '\n';
  }
  const std::string command = "cd " + shell_quoted(kScripts) + " && node oracle.js < " + shell_quoted(input);
  std::FILE* raw_pipe = popen(command.c_str(), "r");
  if (raw_pipe == nullptr) return std::nullopt;
  std::unique_ptr<std::FILE, PipeCloser> pipe(raw_pipe);

  std::vector<std::vector<Rank>> tokens;
  std::string line;
  for (int c = std::fgetc(pipe.get()); c != EOF; c = std::fgetc(pipe.get())) {
    if (c != '\n') {
      line.push_back(static_cast<char>(c));
      continue;
    }
    tokens.push_back(nlohmann::json::parse(line).get<std::vector<Rank>>());
    line.clear();
  }
  if (pclose(pipe.release()) != 0) return std::nullopt;
  return tokens;
}

bool oracle_available() {
  return std::system("command -v node > /dev/null 2>&1") == 0 &&
         std::filesystem::exists(kScripts / "node_modules" / "js-tiktoken" / "package.json");
}

using OracleTest = Cl100kTest;

TEST_F(OracleTest, GeneratedTextsEncodeAsTheReference) {
  if (!oracle_available()) GTEST_SKIP() << "node or js-tiktoken missing: run scripts/bootstrap";

  const std::vector<std::string> texts = generate_test_texts(3000, 20260314);
  const std::optional<std::vector<std::vector<Rank>>> expected = oracle_tokens(texts);
  ASSERT_TRUE(expected.has_value()) << "the oracle failed";
  ASSERT_EQ(expected->size(), texts.size());

  std::size_t disagreements = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const Result<std::vector<Rank>> actual = encoder().encode(texts[i]);
    ASSERT_TRUE(actual.ok()) << actual.error_text();
    if (*actual == (*expected)[i]) continue;
    if (++disagreements <= 5) {
      ADD_FAILURE() << "text " << i << " " << nlohmann::json(texts[i]).dump() << "\n  expected "
                    << nlohmann::json((*expected)[i]).dump() << "\n  actual   "
                    << nlohmann::json(*actual).dump();
    }
  }
  EXPECT_EQ(disagreements, 0u) << "of " << texts.size() << " texts";
}

}  // namespace
}  // namespace tavrelo::tokenizer
