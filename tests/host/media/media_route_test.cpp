#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "commands/router/registry.h"
#include "commands/router/router.h"
#include "host/host.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "utils/threads/runtime.h"

namespace tavrelo::host {
namespace {

namespace fs = std::filesystem;

// Bytes that differ at every position within a cycle longer than any range asked for below.
std::string patterned(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// "/media/" and every byte of the absolute path escaped, as a page's encodeURIComponent does.
std::string media_address(const fs::path& file) {
  std::string address = "/media/";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
      address.push_back(static_cast<char>(c));
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      address += {'%', kHex[c >> 4], kHex[c & 0xF]};
    }
  }
  return address;
}

// A started host whose media folder is the data folder's "attachments", one window "main", and
// a 1000-byte clip in the attachments.
class MediaRoute : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::write_file_text(clip_, clip_bytes_);
    HostOptions options;
    options.data_dir = data_;
    options.media_roots = {attachments_};
    options.image_roots = {downloads_};
    // Files of "sealed" are served opened: only "<name>.thumb.jpg" opens, to "opened <name>".
    options.sealed_media = [sealed = sealed_](const fs::path& file) -> std::optional<Result<std::string>> {
      if (file.parent_path() != sealed) return std::nullopt;
      const std::string name = file.filename().string();
      if (!name.ends_with(".thumb.jpg")) return Result<std::string>(Error("Not a thumbnail"));
      return Result<std::string>("opened " + name);
    };
    host_ = std::make_unique<Host>(std::move(options), router_);
    ASSERT_TRUE(host_->start().ok());
    WindowOptions main;
    main.label = "main";
    ASSERT_TRUE(host_->windows().create(main).ok());
    token_ = *host_->windows().token_of("main");
  }

  httplib::Result get(const std::string& address, const httplib::Headers& headers = {}) {
    httplib::Client client("127.0.0.1", host_->port());
    // The addresses below are spelled exactly as sent ("+", "%zz").
    client.set_url_encode(false);
    return client.Get((address + "?wt=" + token_).c_str(), headers);
  }

  // The reply to a request the route refuses as not found, and the log line it wrote.
  void expect_not_found(const std::string& address, const fs::path& logged_path, std::string_view reason) {
    ::testing::internal::CaptureStderr();
    auto reply = get(address);
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(reply) << address;
    EXPECT_EQ(reply->status, 404) << address;
    EXPECT_EQ(reply->body, "") << address;
    EXPECT_NE(log.find("[WARN] [tavrelo_lib::setup::protocol] [MEDIA PROTOCOL] Failed to open file '" +
                       logged_path.string() + "': " + std::string(reason)),
              std::string::npos)
        << log;
  }

  ::tavrelo::testing::TempDir temp_;
  fs::path data_ = temp_ / "data";
  fs::path attachments_ = data_ / "attachments";
  fs::path downloads_ = temp_ / "Downloads";
  fs::path sealed_ = data_ / "sealed";
  fs::path clip_ = attachments_ / "0b6e7f2a-1c2d-4e5f-8a9b-0c1d2e3f4a5b" / "clip.ogg";
  std::string clip_bytes_ = patterned(1000);
  runtime::Runtime runtime_{1, 1};
  commands::Router router_{std::make_shared<commands::CommandRegistry>(), runtime_};
  std::unique_ptr<Host> host_;
  std::string token_;
};

TEST_F(MediaRoute, AnswersOneRangeWith206AndEverythingElseWithTheWholeFile) {
  struct Case {
    std::optional<std::string> range;
    int status;
    std::string content_range;
    std::size_t first;
    std::size_t length;
  };
  const Case cases[] = {
      {std::nullopt, 200, "", 0, 1000},
      {"bytes=0-", 206, "bytes 0-999/1000", 0, 1000},
      {"bytes=900-5000", 206, "bytes 900-999/1000", 900, 100},
      {"bytes=10-19", 206, "bytes 10-19/1000", 10, 10},
      {"bytes=1000-1001", 200, "", 0, 1000},  // unsatisfiable
      {"bytes=-500", 200, "", 0, 1000},       // suffix
      {"bytes=0-1,5-6", 200, "", 0, 1000},    // several ranges: not a multipart reply
      // Values the HTTP library refuses by itself before any route runs.
      {"bytes=5-2", 200, "", 0, 1000},
      {"items=0-1", 200, "", 0, 1000},
      {"bytes=+5-9", 206, "bytes 5-9/1000", 5, 5},
  };
  for (const Case& c : cases) {
    const std::string name = c.range.value_or("no range");
    httplib::Headers headers;
    if (c.range) headers.emplace("Range", *c.range);
    auto reply = get(media_address(clip_), headers);
    ASSERT_TRUE(reply) << name;
    EXPECT_EQ(reply->status, c.status) << name;
    EXPECT_EQ(reply->get_header_value("Content-Range"), c.content_range) << name;
    EXPECT_EQ(reply->get_header_value("Content-Type"), "audio/ogg") << name;
    EXPECT_EQ(reply->get_header_value("Accept-Ranges"), "bytes") << name;
    EXPECT_EQ(reply->get_header_value("Content-Length"), std::to_string(c.length)) << name;
    EXPECT_FALSE(reply->has_header("Access-Control-Allow-Origin")) << name;
    EXPECT_TRUE(reply->body == clip_bytes_.substr(c.first, c.length)) << name;
  }
}

TEST_F(MediaRoute, StreamsARangeSpanningSeveralReadsByteForByte) {
  const fs::path film = attachments_ / "f" / "film.mp4";
  const std::string bytes = patterned(std::size_t{1} << 20);
  testing::write_file_text(film, bytes);
  auto reply = get(media_address(film), {{"Range", "bytes=100000-900000"}});
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 206);
  EXPECT_EQ(reply->get_header_value("Content-Type"), "video/mp4");
  EXPECT_EQ(reply->get_header_value("Content-Range"), "bytes 100000-900000/1048576");
  EXPECT_TRUE(reply->body == bytes.substr(100000, 800001));

  auto whole = get(media_address(film));
  ASSERT_TRUE(whole);
  EXPECT_TRUE(whole->body == bytes);
}

TEST_F(MediaRoute, FileNamesWithBlanksAndPercentSignsAreReached) {
  testing::write_file_text(attachments_ / "x" / "two words.wav", "blank");
  testing::write_file_text(attachments_ / "x" / "100%zz.ogg", "percent");
  testing::write_file_text(attachments_ / "x" / "empty.ogg", "");
  const std::string folder = attachments_.string() + "/x/";
  struct Case {
    std::string address;
    std::string body;
  };
  const Case cases[] = {
      {"/media" + folder + "two%20words.wav", "blank"},
      {"/media" + folder + "two+words.wav", "blank"},
      {"/media" + folder + "100%zz.ogg", "percent"},
      {"/media" + folder + "empty.ogg", ""},
  };
  for (const Case& c : cases) {
    auto reply = get(c.address);
    ASSERT_TRUE(reply) << c.address;
    EXPECT_EQ(reply->status, 200) << c.address;
    EXPECT_EQ(reply->body, c.body) << c.address;
    EXPECT_EQ(reply->get_header_value("Content-Length"), std::to_string(c.body.size())) << c.address;
  }
}

TEST_F(MediaRoute, WithoutTheTokenOfALiveWindowNothingIsServed) {
  WindowOptions gone;
  gone.label = "gone";
  ASSERT_TRUE(host_->windows().create(gone).ok());
  const std::string gone_token = *host_->windows().token_of("gone");
  ASSERT_TRUE(host_->windows().destroy("gone").ok());

  httplib::Client client("127.0.0.1", host_->port());
  const std::string address = media_address(clip_);
  for (const std::string& query : std::vector<std::string>{
           "", "?wt=", "?wt=" + std::string(token_.size(), '0'), "?wt=" + gone_token, "?window=main"}) {
    auto reply = client.Get((address + query).c_str());
    ASSERT_TRUE(reply) << query;
    EXPECT_EQ(reply->status, 403) << query;
    EXPECT_EQ(reply->body, "") << query;
  }
}

TEST_F(MediaRoute, ARangeTheLibraryRefusesStillPassesTheHostCheckAndTheToken) {
  const std::string address = media_address(clip_);
  const std::string own_host = "127.0.0.1:" + std::to_string(host_->port());
  struct Case {
    std::string name;
    httplib::Headers headers;
    std::string query;
    int status;
  };
  const Case cases[] = {
      {"own host", {{"Host", own_host}}, "?wt=" + token_, 200},
      {"foreign host", {{"Host", "tavrelo.example:" + std::to_string(host_->port())}}, "?wt=" + token_, 403},
      {"foreign origin", {{"Host", own_host}, {"Origin", "http://tavrelo.example"}}, "?wt=" + token_, 403},
      {"no token", {{"Host", own_host}}, "", 403},
  };
  httplib::Client client("127.0.0.1", host_->port());
  for (Case c : cases) {
    c.headers.emplace("Range", "bytes=5-2");
    auto reply = client.Get((address + c.query).c_str(), c.headers);
    ASSERT_TRUE(reply) << c.name;
    EXPECT_EQ(reply->status, c.status) << c.name;
    EXPECT_EQ(reply->body.size(), c.status == 200 ? clip_bytes_.size() : 0) << c.name;
  }
}

TEST_F(MediaRoute, MissingFilesAndFilesOutsideTheMediaFoldersAreNotFound) {
  testing::write_file_text(data_ / "secret.ogg", "secret");
  testing::write_file_text(data_ / "attachments-other" / "a.ogg", "sibling");
  fs::create_symlink(data_ / "secret.ogg", attachments_ / "link.ogg");
  fs::create_directory_symlink(data_, attachments_ / "folder-link");

  const fs::path missing = attachments_ / "missing.ogg";
  expect_not_found(media_address(missing), missing, "No such file or directory");
  const fs::path escape = attachments_ / ".." / "secret.ogg";
  expect_not_found("/media" + escape.string(), escape, "outside the media folders");
  expect_not_found(media_address(escape), escape, "outside the media folders");
  // A folder whose name only begins with the root's.
  expect_not_found(media_address(data_ / "attachments-other" / "a.ogg"),
                   data_ / "attachments-other" / "a.ogg", "outside the media folders");
  expect_not_found(media_address(attachments_ / "link.ogg"), attachments_ / "link.ogg",
                   "outside the media folders");
  expect_not_found(media_address(attachments_ / "folder-link" / "secret.ogg"),
                   attachments_ / "folder-link" / "secret.ogg", "outside the media folders");
  expect_not_found(media_address(clip_.parent_path()), clip_.parent_path(), "not a regular file");
  expect_not_found("/media/etc/hostname", "/etc/hostname", "outside the media folders");
}

TEST_F(MediaRoute, APipeInsideTheMediaFoldersDoesNotHoldTheServer) {
  const fs::path pipe = attachments_ / "pipe.ogg";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  expect_not_found(media_address(pipe), pipe, "not a regular file");
}

// Sealed files (the tracker's screenshot thumbnails) are served opened, and only those the reader takes.
TEST_F(MediaRoute, SealedFilesAreServedOnlyOpenedAndOnlyWhereTheReaderOpensThem) {
  testing::write_file_text(sealed_ / "a.thumb.jpg", "sealed bytes");
  testing::write_file_text(sealed_ / "a.jpg", "sealed bytes");
  auto reply = get(media_address(sealed_ / "a.thumb.jpg"));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, "opened a.thumb.jpg");
  EXPECT_EQ(reply->get_header_value("Content-Type"), "image/jpeg");
  EXPECT_EQ(reply->get_header_value("X-Content-Type-Options"), "nosniff");
  expect_not_found(media_address(sealed_ / "a.jpg"), sealed_ / "a.jpg", "Not a thumbnail");
  // Files elsewhere are the roots' concern, as before.
  reply = get(media_address(clip_));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
}

// The downloads menu's thumbnails: images of the downloads folder, and nothing else from there.
TEST_F(MediaRoute, FromTheImageFoldersOnlyImagesInsideThemAreServed) {
  const std::string png = "\x89PNG-bytes";
  testing::write_file_text(downloads_ / "sub" / "photo.png", png);
  testing::write_file_text(downloads_ / "report.pdf", "pdf");
  testing::write_file_text(downloads_ / "page.svg", "<svg/>");
  testing::write_file_text(temp_ / "Downloads2" / "other.png", png);
  testing::write_file_text(temp_ / "outside" / "secret.png", png);
  fs::create_symlink(temp_ / "outside" / "secret.png", downloads_ / "link.png");

  auto reply = get(media_address(downloads_ / "sub" / "photo.png"));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, png);
  EXPECT_EQ(reply->get_header_value("Content-Type"), "image/png");
  EXPECT_FALSE(reply->has_header("Access-Control-Allow-Origin"));

  const fs::path refused[] = {downloads_ / "report.pdf", downloads_ / "page.svg",
                              temp_ / "Downloads2" / "other.png",
                              downloads_ / ".." / "outside" / "secret.png", downloads_ / "link.png"};
  for (const fs::path& path : refused) {
    ::testing::internal::CaptureStderr();
    reply = get(media_address(path));
    (void)::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(reply) << path;
    EXPECT_EQ(reply->status, 404) << path;
    EXPECT_EQ(reply->body, "") << path;
  }
  // The media folders keep serving every type.
  reply = get(media_address(clip_));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
}

}  // namespace
}  // namespace tavrelo::host
