#include "services/magic_menu/snippet_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "clipboard/capture/clipboard_reading.h"
#include "clipboard/editor/temp_files.h"
#include "platform/clipboard_formats.h"
#include "platform/image_codec.h"
#include "platform/sim/sim_desktop.h"
#include "platform/unicode.h"
#include "services/magic_menu/menu_clipboard.h"
#include "services/magic_menu/staged_copy.h"
#include "support/file_text.h"
#include "support/sim_platform.h"
#include "support/temp_dir.h"
#include "utils/base64.h"
#include "variable/template/template_services.h"

namespace tavrelo::magic_menu {
namespace {

using tavrelo::testing::file_text;

using snippets::ContentType;
using Formats = std::map<platform::ClipboardFormat, platform::Bytes>;

constexpr std::string_view kKept = "kept";

std::string png_data_value() {
  const auto png = platform::encode_png(platform::RgbaImage{2, 2, std::vector<std::uint8_t>(16, 0x40)});
  EXPECT_TRUE(png.ok());
  return "data:image/png;base64," + base64_encode(*png);
}

// A simulated desktop whose clipboard holds "kept" before each copy, and a template service that
// reads "Ann" as the clipboard, so that an evaluated text differs from the stored one.
class SnippetCopyTest : public ::testing::Test {
 protected:
  SnippetCopyTest() {
    variable::TemplateServices services;
    services.read_clipboard_text = [] { return std::optional<std::string>("Ann"); };
    variable::install_template_services(std::move(services));
  }
  ~SnippetCopyTest() override { variable::clear_installed_template_services(); }

  Formats clipboard_formats() {
    Formats formats;
    auto session = platform_->clipboard().open(0);
    EXPECT_TRUE(session.ok());
    if (!session.ok()) return formats;
    for (platform::ClipboardFormat format : (*session)->formats())
      formats[format] = (*session)->get(format).value_or(platform::Bytes{});
    (*session)->close();
    return formats;
  }

  platform::ClipboardFormat html_format() {
    return platform_->clipboard().register_format(platform::clipboard_format::kHtmlName).value();
  }

  Status copy(const snippets::Snippet& snippet) {
    EXPECT_TRUE(desktop_->set_clipboard_text(kKept).ok());
    return copy_snippet_to_clipboard(snippet, platform_->clipboard(), platform_->known_folders());
  }

  tavrelo::testing::TempDir temp_;
  std::unique_ptr<platform::Platform> platform_ =
      tavrelo::testing::make_sim_platform(temp_, std::make_shared<ManualClock>());
  platform::sim::SimDesktop* desktop_ = platform_->sim();
};

snippets::Snippet snippet_of(ContentType type, std::string text) {
  snippets::Snippet snippet;
  snippet.uuid = "u-1";
  snippet.content_type = type;
  snippet.snippet = std::move(text);
  return snippet;
}

// What each content type leaves on the clipboard: the Unicode text, whether a bitmap, the HTML
// fragment, and the staged file's name and content; none of them for a copy that fails.
TEST_F(SnippetCopyTest, EachContentTypePlacesItsFormats) {
  struct Case {
    std::string name;
    snippets::Snippet snippet;
    std::string error;  // empty: succeeds
    std::optional<std::string> text;
    bool image = false;
    std::optional<std::string> html;
    std::optional<std::string> file_name;
    std::string file_content;
  };
  const std::string png = png_data_value();
  const std::string pdf_bytes = base64_encode(std::string_view("%PDF-1.7"));
  auto with = [](snippets::Snippet snippet, auto&& change) {
    change(snippet);
    return snippet;
  };
  const Case cases[] = {
      {"text is evaluated", snippet_of(ContentType::Text, "Dear #{clipboard}"), "", "Dear Ann"},
      {"an empty text keeps the clipboard", snippet_of(ContentType::Text, ""), "", std::string(kKept)},
      {"image alone", with(snippet_of(ContentType::Image, "ignored"), [&](auto& s) { s.image_data = png; }),
       "", std::nullopt, true},
      {"image without its data", snippet_of(ContentType::Image, "x"), std::string(kNothingToCopy),
       std::string(kKept)},
      {"both: image and evaluated text",
       with(snippet_of(ContentType::Both, "Hi #{clipboard}"), [&](auto& s) { s.image_data = png; }), "",
       "Hi Ann", true},
      {"both without an image: the text", snippet_of(ContentType::Both, "Hi #{clipboard}"), "", "Hi Ann"},
      {"both with an unreadable image: the text",
       with(snippet_of(ContentType::Both, "Hi"),
            [](auto& s) { s.image_data = "data:image/png;base64,AAAA"; }),
       "", "Hi"},
      {"rich text as HTML and text", snippet_of(ContentType::RichText, " <b>#{clipboard}</b>\n"), "",
       "<b>Ann</b>", false, "<b>Ann</b>"},
      {"empty rich text", snippet_of(ContentType::RichText, ""), std::string(kNothingToCopy),
       std::string(kKept)},
      {"custom", snippet_of(ContentType::Custom, "#{clipboard}!"), "", "Ann!"},
      {"empty custom", snippet_of(ContentType::Custom, ""), std::string(kNothingToCopy), std::string(kKept)},
      {"file named after its stored path",
       with(snippet_of(ContentType::File, "not copied"),
            [&](auto& s) {
              s.file_data = pdf_bytes;
              s.file_path = "C:\\Users\\ann\\report.pdf";
            }),
       "", std::nullopt, false, std::nullopt, "report.pdf", "%PDF-1.7"},
      {"text with a file of no name and no type",
       with(snippet_of(ContentType::TextWithFile, "See #{clipboard}"),
            [&](auto& s) { s.file_data = pdf_bytes; }),
       "", "See Ann", false, std::nullopt, "snippet_file.bin", "%PDF-1.7"},
      {"audio named by its type",
       with(snippet_of(ContentType::Audio, ""),
            [&](auto& s) {
              s.file_data = pdf_bytes;
              s.file_type = "mp3";
            }),
       "", std::nullopt, false, std::nullopt, "snippet_file.mp3", "%PDF-1.7"},
      {"file without data", snippet_of(ContentType::File, ""), std::string(kNothingToCopy),
       std::string(kKept)},
      {"unreadable file data with a text: the text",
       with(snippet_of(ContentType::VideoWithText, "Watch"), [](auto& s) { s.file_data = "@@"; }), "",
       "Watch"},
      {"unreadable file data alone: why",
       with(snippet_of(ContentType::Video, ""), [](auto& s) { s.file_data = "@@"; }),
       "Failed to decode base64 file data: Invalid symbol 64, offset 0.", std::string(kKept)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Status copied = copy(c.snippet);
    EXPECT_EQ(copied.ok() ? "" : copied.error_text(), c.error);
    Formats formats = clipboard_formats();

    std::optional<std::string> text;
    if (formats.contains(platform::clipboard_format::kUnicodeText))
      text = platform::utf16_to_utf8(
          platform::decode_unicode_text(formats[platform::clipboard_format::kUnicodeText]));
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(formats.contains(platform::clipboard_format::kDib), c.image);
    std::optional<std::string> html;
    if (formats.contains(html_format())) html = clipboard::parse_html_fragment(formats[html_format()]);
    EXPECT_EQ(html, c.html);
    std::optional<std::string> file_name;
    if (formats.contains(platform::clipboard_format::kFileDrop)) {
      const auto paths = platform::decode_file_drop(formats[platform::clipboard_format::kFileDrop]);
      ASSERT_TRUE(paths.ok());
      ASSERT_EQ(paths->size(), 1u);
      const std::filesystem::path path(platform::utf16_to_utf8(paths->front()));
      file_name = path.filename().string();
      EXPECT_EQ(file_text(path), c.file_content);
    }
    EXPECT_EQ(file_name, c.file_name);
  }
}

// The layout another application reads: the text with one zero unit, the drop list's 20-byte
// header (list at 20, point 0,0, not client area, wide names), the path and two zero units.
TEST_F(SnippetCopyTest, TextAndFileGoOnTheClipboardInOneOpeningWithTheirExactBytes) {
  ASSERT_TRUE(
      set_clipboard_text_and_files(platform_->clipboard(), "hé", std::filesystem::path("/t/a.txt")).ok());
  Formats formats = clipboard_formats();
  EXPECT_EQ(formats[platform::clipboard_format::kUnicodeText], (platform::Bytes{'h', 0, 0xe9, 0, 0, 0}));
  platform::Bytes drop = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  for (char c : std::string("/t/a.txt")) drop.insert(drop.end(), {static_cast<std::uint8_t>(c), 0});
  drop.insert(drop.end(), {0, 0, 0, 0});
  EXPECT_EQ(formats[platform::clipboard_format::kFileDrop], drop);

  ASSERT_TRUE(set_clipboard_text_and_files(platform_->clipboard(), "only", std::nullopt).ok());
  formats = clipboard_formats();
  EXPECT_TRUE(formats.contains(platform::clipboard_format::kUnicodeText));
  EXPECT_FALSE(formats.contains(platform::clipboard_format::kFileDrop));
}

TEST_F(SnippetCopyTest, AClipboardHeldElsewhereIsReported) {
  auto holder = platform_->clipboard().open(0);
  ASSERT_TRUE(holder.ok());
  const Status copied = copy_snippet_to_clipboard(snippet_of(ContentType::Text, "x"), platform_->clipboard(),
                                                  platform_->known_folders());
  EXPECT_EQ(copied.error_text(), kClipboardWriteFailed);
}

TEST(StagedFileNameTest, TheStoredPathsLastComponentElseTheTypeElseBin) {
  struct Case {
    std::optional<std::string> path;
    std::optional<std::string> type;
    std::string name;
  };
  const Case cases[] = {
      {"C:\\docs\\report.pdf", "txt", "report.pdf"},     {"/home/ann/notes.md", std::nullopt, "notes.md"},
      {"C:\\docs\\", "png", "snippet_file.png"},         {"..", std::nullopt, "snippet_file.bin"},
      {std::nullopt, std::nullopt, "snippet_file.bin"},  {std::nullopt, "", "snippet_file.bin"},
      {std::nullopt, "../../etc/x", "snippet_file.bin"},
  };
  for (const Case& c : cases) {
    snippets::Snippet snippet;
    snippet.file_path = c.path;
    snippet.file_type = c.type;
    EXPECT_EQ(staged_file_name(snippet), c.name) << c.path.value_or("-") << " " << c.type.value_or("-");
  }
}

class StagedCopyTest : public SnippetCopyTest {
 protected:
  std::filesystem::path temp_root() {
    return clipboard::injection_temp_folder(platform_->known_folders()).value();
  }

  static mode_t mode_of(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
  }
};

TEST_F(StagedCopyTest, EachCopyGetsAFreshPrivateFolderAndNeverOverwritesAnEarlierOne) {
  const auto first =
      stage_file_copy(platform_->known_folders(), "a.txt", base64_encode(std::string_view("one")));
  const auto second =
      stage_file_copy(platform_->known_folders(), "a.txt", base64_encode(std::string_view("two")));
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_NE(first->parent_path(), second->parent_path());
  EXPECT_EQ(first->parent_path().parent_path(), temp_root());
  EXPECT_EQ(file_text(*first), "one");
  EXPECT_EQ(file_text(*second), "two");
  EXPECT_EQ(mode_of(*first), 0600u);
  EXPECT_EQ(mode_of(first->parent_path()), 0700u);
  EXPECT_EQ(mode_of(temp_root()), 0700u);
}

TEST_F(StagedCopyTest, ALinkPlantedInPlaceOfTheTempFolderIsNotFollowed) {
  const auto elsewhere = temp_ / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  std::filesystem::create_directory_symlink(elsewhere, temp_root());
  const auto staged =
      stage_file_copy(platform_->known_folders(), "a.txt", base64_encode(std::string_view("x")));
  ASSERT_FALSE(staged.ok());
  EXPECT_EQ(staged.error_text(), "Failed to create temp directory: Not a directory");
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

TEST_F(StagedCopyTest, ASharedTempFolderIsMadePrivateAndBadNamesAreRefused) {
  std::filesystem::create_directories(temp_root());
  std::filesystem::permissions(temp_root(), std::filesystem::perms::all);
  ASSERT_TRUE(stage_file_copy(platform_->known_folders(), "a.txt", "").ok());
  EXPECT_EQ(mode_of(temp_root()), 0700u);
  for (std::string_view name : {"../a.txt", "a/b", "", "..", "bad\xff"}) {
    const auto staged = stage_file_copy(platform_->known_folders(), name, "");
    EXPECT_EQ(staged.ok() ? "" : staged.error_text(), "Failed to write temp file: invalid file name") << name;
  }
}

}  // namespace
}  // namespace tavrelo::magic_menu
