#include "services/downloads/downloads_cache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavrelo::downloads {
namespace {

using ::testing::ElementsAre;

DownloadedFile file(std::string name, std::string relative) {
  return {"/d/" + relative, std::move(name), relative, "1 B", false, 0};
}

std::vector<std::string> names(const std::vector<DownloadedFile>& files) {
  std::vector<std::string> out;
  for (const auto& f : files) out.push_back(f.filename);
  return out;
}

TEST(DownloadsCache, SearchesNamesThenRelativePathsInListOrderWithOffsetAndLimit) {
  DownloadsCache cache;
  EXPECT_FALSE(cache.has_list());
  EXPECT_TRUE(cache.select(std::nullopt, 0, 10).empty());
  cache.replace({file("report.PDF", "report.PDF"), file("notes.txt", "pdfs/notes.txt"),
                 file("Ärger.doc", "Ärger.doc"), file("b.png", "b.png")});
  ASSERT_TRUE(cache.has_list());

  struct Case {
    std::optional<std::string> search;
    std::size_t offset;
    std::size_t limit;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {std::nullopt, 0, 10, {"report.PDF", "notes.txt", "Ärger.doc", "b.png"}},
      {"", 0, 10, {"report.PDF", "notes.txt", "Ärger.doc", "b.png"}},
      {"PDF", 0, 10, {"report.PDF", "notes.txt"}},
      {"äRG", 0, 10, {"Ärger.doc"}},
      {" pdf", 0, 10, {}},  // not trimmed
      {std::nullopt, 1, 2, {"notes.txt", "Ärger.doc"}},
      {std::nullopt, 4, 10, {}},
      {std::nullopt, 0, 0, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(names(cache.select(c.search, c.offset, c.limit)), c.names) << c.search.value_or("<none>");

  cache.replace({});
  EXPECT_TRUE(cache.has_list());
  EXPECT_TRUE(cache.select(std::nullopt, 0, 10).empty());
}

TEST(DownloadedFile, SerialisesTheSixKeysInOrder) {
  const Json json = to_json({"/d/a b.png", "a b.png", "a b.png", "2 B", true, 1767225600123});
  EXPECT_EQ(
      json.dump(),
      R"({"absolute_path":"/d/a b.png","filename":"a b.png","relative_path":"a b.png","size_formatted":"2 B",)"
      R"("is_image":true,"modified_ms":1767225600123})");
}

}  // namespace
}  // namespace tavrelo::downloads
