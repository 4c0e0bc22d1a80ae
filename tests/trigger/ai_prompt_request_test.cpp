#include "trigger/ai_prompt_request.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/file_text.h"
#include "support/temp_dir.h"
#include "utils/base64.h"

namespace tavrelo::trigger {
namespace {

using testing::TempDir;

constexpr const char* kUuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

class AiPromptRequestTest : public ::testing::Test {
 protected:
  AiPromptRequestTest() {
    snippet_.uuid = kUuid;
    snippet_.name = "Summarise";
    snippet_.keyword = ";sum";
    snippet_.snippet = "Summarise this: #{clipboard}";
  }

  // An attachment stored in the snippet's folder as "{id}_{file_name}".
  std::string stored_item(const std::string& id, const std::string& type, const std::string& file_name,
                          const std::string& file_type, const std::string& bytes) {
    testing::write_file_text(attachments_ / kUuid / (id + "_" + file_name), bytes);
    return R"({"id":")" + id + R"(","type":")" + type + R"(","file_name":")" + file_name + R"(","file_type":")" +
           file_type + R"(","order":0})";
  }

  AiPromptRequest build(bool trailing_space = false) {
    return build_ai_prompt_request(snippet_, trailing_space, attachments_);
  }

  TempDir temp_;
  std::filesystem::path attachments_ = temp_ / "attachments";
  snippets::Snippet snippet_;
};

TEST_F(AiPromptRequestTest, ThePromptIsTheStoredTextWithOnlyThePartsThatArePresent) {
  const AiPromptRequest request = build(true);
  EXPECT_EQ(request.erase_count, 5u);  // ";sum" and its trailing space
  EXPECT_EQ(ai_prompt_object(request).dump(),
            R"({"prompt":"Summarise this: #{clipboard}","keyword":";sum","name":"Summarise"})");
}

TEST_F(AiPromptRequestTest, OfTwoImageAttachmentsTheSecondIsSentAndADocumentGoesBeside) {
  snippet_.attachments = "[" + stored_item("a1", "image", "first.png", "image/png", "FIRST") + "," +
                         stored_item("a2", "file", "second.jpg", "image/jpeg", "SECOND") + "," +
                         stored_item("a3", "file", "notes.txt", "text/plain", "caf\xC3\xA9 \xFF") + "]";
  const Json prompt = ai_prompt_object(build());
  EXPECT_EQ(prompt.at("imageData"), "data:image/jpeg;base64," + base64_encode(std::string("SECOND")));
  // Invalid bytes of a text attachment become U+FFFD.
  EXPECT_EQ(prompt.at("documentContext"), "caf\xC3\xA9 \xEF\xBF\xBD");
  EXPECT_EQ(prompt.at("documentName"), "notes.txt");
  EXPECT_EQ(std::vector<std::string>({"prompt", "keyword", "name", "imageData", "documentContext", "documentName"}),
            [&] {
              std::vector<std::string> keys;
              for (const auto& item : prompt.items()) keys.push_back(item.key());
              return keys;
            }());
}

TEST_F(AiPromptRequestTest, AnAttachmentWithAMissingPathIsSkippedEvenWhenTheFolderCopyExists) {
  stored_item("a1", "image", "pic.png", "image/png", "COPY");
  snippet_.attachments = R"([{"id":"a1","type":"image","file_name":"pic.png","file_type":"image/png","file_path":")" +
                         (temp_ / "gone.png").string() + R"(","order":0}])";
  snippet_.image_data = "data:image/png;base64,U1RPUkVE";
  // The snippet's stored image stands in.
  EXPECT_EQ(ai_prompt_object(build()).at("imageData"), "data:image/png;base64,U1RPUkVE");
}

TEST_F(AiPromptRequestTest, TheFolderCopyIsReachedOnlyAsOneFileInsideACanonicalSnippetFolder) {
  testing::write_file_text(temp_ / "outside.txt", "secret");
  testing::write_file_text(attachments_ / "outside.txt", "secret");
  // With this folder present, "x_/../../outside.txt" would reach the file above the snippet's folder.
  std::filesystem::create_directories(attachments_ / kUuid / "x_");
  const std::string escaping[] = {
      R"([{"id":"x","type":"file","file_name":"/../../outside.txt","order":0}])",
      R"([{"id":"x","type":"file","file_name":"../../outside.txt","order":0}])",
      R"([{"id":"x\\..","type":"file","file_name":"..\\outside.txt","order":0}])",
  };
  for (const std::string& attachments : escaping) {
    snippet_.attachments = attachments;
    EXPECT_FALSE(build().document_context.has_value()) << attachments;
  }
  // A uuid that is not canonical names no folder at all.
  snippet_.uuid = "../attachments";
  testing::write_file_text(attachments_ / ".." / "attachments" / "x_notes.txt", "text");
  snippet_.attachments = R"([{"id":"x","type":"file","file_name":"notes.txt","order":0}])";
  EXPECT_FALSE(build().document_context.has_value());
}

TEST_F(AiPromptRequestTest, WithoutADocumentAttachmentTheSnippetsOwnFileOrDataServes) {
  struct Case {
    std::string label;
    std::optional<std::string> file_path;
    std::optional<std::string> file_data;
    std::optional<std::string> context;
    std::optional<std::string> name;
  };
  testing::write_file_text(temp_ / "report.md", "# Report");
  const Case cases[] = {
      {"readable file", (temp_ / "report.md").string(), std::nullopt, "# Report", "report.md"},
      {"file gone, valid data", (temp_ / "gone.md").string(), base64_encode(std::string("from data")), "from data",
       "gone.md"},
      {"data only", std::nullopt, base64_encode(std::string("from data")), "from data", "attached_file"},
      {"data not UTF-8", std::nullopt, base64_encode(std::string("\xFF\xFE")), std::nullopt, std::nullopt},
      {"data not base64", std::nullopt, "%%%", std::nullopt, std::nullopt},
      {"file gone, no data", (temp_ / "gone.md").string(), std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    snippet_.file_path = c.file_path;
    snippet_.file_data = c.file_data;
    const Json prompt = ai_prompt_object(build());
    EXPECT_EQ(prompt.contains("documentContext") ? std::optional(prompt.at("documentContext").get<std::string>())
                                                 : std::nullopt,
              c.context)
        << c.label;
    EXPECT_EQ(prompt.contains("documentName") ? std::optional(prompt.at("documentName").get<std::string>())
                                              : std::nullopt,
              c.name)
        << c.label;
  }
}

}  // namespace
}  // namespace tavrelo::trigger
