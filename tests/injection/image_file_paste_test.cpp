#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "clipboard/capture/clipboard_payloads.h"
#include "injection/image_injection.h"
#include "paste_fixture.h"
#include "platform/clipboard_access.h"
#include "platform/clipboard_formats.h"
#include "platform/image_codec.h"
#include "support/file_text.h"
#include "two_pixel_png.h"
#include "utils/base64.h"

namespace tavrelo::clipboard::tests {
namespace {

using tavrelo::testing::file_text;

class ImageFilePaste : public PasteFixture {
 protected:
  std::filesystem::path temp_files() { return *platform_->known_folders().temp_folder() / "tavrelo_files"; }

  std::vector<std::filesystem::path> temp_file_list() {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::exists(temp_files()))
      for (const auto& entry : std::filesystem::directory_iterator(temp_files()))
        files.push_back(entry.path());
    return files;
  }
};

TEST_F(ImageFilePaste, ImageIsPastedAndThePreviousTextRestored) {
  const auto editor = start("mspaint.exe");
  ASSERT_TRUE(desktop_->set_clipboard_text("previous").ok());
  injector_->inject_image(png_data_url());

  const auto pastes = desktop_->paste_log(editor.window);
  ASSERT_EQ(pastes.size(), 1u);
  EXPECT_EQ(pastes[0].format, "image");
  EXPECT_EQ(pastes[0].detail, "2x1");
  EXPECT_TRUE(pastes[0].accepted);
  EXPECT_EQ(platform::read_clipboard_image(platform_->clipboard()).value_or({}), kTwoPixels)
      << "the image stays until the restore delay ends";
  EXPECT_FALSE(injection_active().load());
  EXPECT_TRUE(restored_after(milliseconds(300), "previous"));
}

TEST_F(ImageFilePaste, BareBase64WithoutACommaIsDecodedWhole) {
  const auto editor = start("mspaint.exe");
  const std::string url = png_data_url();
  injector_->inject_image(url.substr(url.find(',') + 1));
  ASSERT_EQ(desktop_->paste_log(editor.window).size(), 1u);
  EXPECT_EQ(desktop_->paste_log(editor.window)[0].detail, "2x1");
}

TEST_F(ImageFilePaste, UndecodableImagesSendNothingAndLeaveTheClipboard) {
  start("mspaint.exe");
  ASSERT_TRUE(desktop_->set_clipboard_text("previous").ok());
  for (const std::string image : {"data:image/png;base64,@@@@", "data:image/png;base64,AAAAAAAA"}) {
    injector_->inject_image(image);
    EXPECT_TRUE(desktop_->injection_calls().empty()) << image;
    EXPECT_EQ(desktop_->clipboard_text(), "previous");
    EXPECT_FALSE(injection_active().load());
  }
}

TEST_F(ImageFilePaste, TerminalGetsTheQuotedPathOfATemporaryCopy) {
  const auto terminal = start("WindowsTerminal.exe", true);
  const std::string url = png_data_url("jpeg");
  injector_->inject_image(url);

  const auto files = temp_file_list();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex("pasted_[0-9a-f]{32}\\.jpeg")));
  const auto image_bytes = *base64_decode(url.substr(url.find(',') + 1));
  EXPECT_EQ(file_text(files[0]), std::string(image_bytes.begin(), image_bytes.end()));
  std::string expected = "\"" + files[0].string() + "\"";
  std::replace(expected.begin(), expected.end(), '/', '\\');
  EXPECT_EQ(text_of(terminal), expected);
}

TEST_F(ImageFilePaste, TerminalImageThatCannotBeWrittenIsPastedAsAnImage) {
  const auto terminal = start("WindowsTerminal.exe", true);
  // A file where the folder should be: the copy cannot be written.
  std::ofstream(temp_files()) << "in the way";
  injector_->inject_image(png_data_url());
  const auto pastes = desktop_->paste_log(terminal.window);
  ASSERT_EQ(pastes.size(), 1u);
  EXPECT_EQ(pastes[0].format, "image");
  EXPECT_FALSE(pastes[0].accepted) << "the terminal refuses the image, as a real one does";
}

TEST_F(ImageFilePaste, FileIsDroppedWithBackslashesAndThePreviousTextRestored) {
  const auto explorer = start("explorer.exe");
  ASSERT_TRUE(desktop_->set_clipboard_text("previous").ok());
  injector_->inject_file("//?/C:/Users/me/report final.pdf");
  std::optional<platform::Bytes> drop =
      (*platform_->clipboard().open(0))->get(platform::clipboard_format::kFileDrop);

  ASSERT_TRUE(drop);
  EXPECT_EQ(*drop, build_file_drop(u"C:\\Users\\me\\report final.pdf"));
  const auto pastes = desktop_->paste_log(explorer.window);
  ASSERT_EQ(pastes.size(), 1u);
  EXPECT_EQ(pastes[0].format, "files");
  EXPECT_TRUE(pastes[0].accepted);
  EXPECT_TRUE(restored_after(milliseconds(300), "previous"));
  EXPECT_EQ(waits().front(), milliseconds(50));
}

TEST_F(ImageFilePaste, TerminalGetsTheFilePathTypedInOnePairOfQuotes) {
  const auto terminal = start("powershell.exe", true);
  injector_->inject_file("\"C:/Users/me/a.txt\"");
  EXPECT_EQ(text_of(terminal), "\"C:\\Users\\me\\a.txt\"");
  EXPECT_TRUE(desktop_->paste_log(terminal.window).size() == 1u &&
              desktop_->paste_log(terminal.window)[0].format == "text");
}

TEST_F(ImageFilePaste, FileDropWithTheClipboardHeldElsewhereTypesNothing) {
  const auto explorer = start("explorer.exe");
  desktop_->lock_clipboard(3);  // the text and image saves, then the open for the drop
  injector_->inject_file("C:/a.txt");
  EXPECT_TRUE(desktop_->injection_calls().empty());
  EXPECT_EQ(text_of(explorer), "");
  EXPECT_FALSE(injection_active().load());
}

TEST_F(ImageFilePaste, TextThenImageArePastedOneAfterTheOther) {
  const auto editor = start("winword.exe");
  injector_->inject_text_and_image("caption", png_data_url());
  const auto pastes = desktop_->paste_log(editor.window);
  ASSERT_EQ(pastes.size(), 2u);
  EXPECT_EQ(pastes[0].format, "text");
  EXPECT_EQ(pastes[1].format, "image");
  EXPECT_EQ(desktop_->app_text(editor.window), "caption\uFFFC");
}

TEST_F(ImageFilePaste, ImageBundleHoldsTheTextAndA24BitBitmap) {
  copy_image_bundle_to_clipboard(platform_->clipboard(), std::string("label"), kTwoPixels);
  EXPECT_EQ(desktop_->clipboard_text(), "label");
  auto session = platform_->clipboard().open(0);
  ASSERT_TRUE(session.ok());
  EXPECT_EQ((*session)->get(platform::clipboard_format::kDib), build_dib24(kTwoPixels));
  (*session)->close();
  EXPECT_EQ(platform::read_clipboard_image(platform_->clipboard()).value_or({}), kTwoPixels);
}

}  // namespace
}  // namespace tavrelo::clipboard::tests
