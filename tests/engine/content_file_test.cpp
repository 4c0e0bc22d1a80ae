#include "engine/content_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/sim_fixture.h"

namespace tavrelo::engine {
namespace {

class ContentFile : public platform::tests::SimFixture {
 protected:
  std::optional<std::string> resolve(const snippets::Snippet& snippet) {
    return resolve_content_file(snippet, "attachment.bin", platform_->known_folders());
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(ContentFile, ExistingStoredPathIsUsedAsIs) {
  const auto stored = temp_.path() / "report.pdf";
  std::ofstream(stored) << "pdf";
  snippets::Snippet snippet;
  snippet.file_path = stored.string();
  snippet.file_data = "SUdOT1JFRA==";
  EXPECT_EQ(resolve(snippet), stored.string());
}

TEST_F(ContentFile, DeletedFileIsReplacedByACopyNamedLikeIt) {
  snippets::Snippet snippet;
  snippet.file_path = "C:\\Users\\me\\gone\\minutes.docx";
  snippet.file_data = "aGVsbG8=";  // "hello"
  const auto copy = resolve(snippet);
  ASSERT_TRUE(copy);
  EXPECT_EQ(std::filesystem::path(*copy).filename(), "minutes.docx");
  EXPECT_EQ(std::filesystem::path(*copy).parent_path().filename(), "tavrelo_files");
  EXPECT_EQ(read(*copy), "hello");
}

TEST_F(ContentFile, DefaultNameWithoutAStoredPathOrWithAnUnusableLastComponent) {
  snippets::Snippet snippet;
  snippet.file_data = "aGk=";
  EXPECT_EQ(std::filesystem::path(*resolve(snippet)).filename(), "attachment.bin");
  snippet.file_path = "/somewhere/..";
  EXPECT_EQ(std::filesystem::path(*resolve(snippet)).filename(), "attachment.bin");
}

TEST_F(ContentFile, NoneWithoutDataOrWithDataThatIsNotBase64) {
  snippets::Snippet snippet;
  snippet.file_path = "/nowhere/file.txt";
  EXPECT_FALSE(resolve(snippet));
  snippet.file_data = "not base64!";
  EXPECT_FALSE(resolve(snippet));
}

}  // namespace
}  // namespace tavrelo::engine
