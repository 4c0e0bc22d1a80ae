#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "host/media/media_path.h"
#include "host/media/media_range.h"
#include "host/media/media_type.h"

namespace tavrelo::host {

void PrintTo(const ByteRange& range, std::ostream* out) {
  *out << range.first << "-" << range.last;
}

namespace {

TEST(MediaPath, DecodesByteByByteAndDropsLeadingSlashes) {
  struct Case {
    std::string_view encoded;
    std::string_view decoded;
  };
  const Case cases[] = {
      {"%2Fhome%2Fu%2Fclip%20one.ogg", "home/u/clip one.ogg"},
      {"/home/u/clip+one.ogg", "home/u/clip one.ogg"},
      {"a%2Bb.ogg", "a+b.ogg"},  // an escaped "+" stays a plus
      {"%zz.ogg", "%zz.ogg"},    // "%" and two non-hex letters stay as they are
      {"%4", "%4"},              // too short to be an escape
      {"%", "%"},
      {"%%41", "%A"},  // the lone "%" is copied, the escape after it decoded
      {"%+41", "% 41"},
      {"%4a%4A", "JJ"},
      {"%C3%A9t%C3%A9.wav", "\xC3\xA9t\xC3\xA9.wav"},
      {"%FF.ogg", "\xEF\xBF\xBD.ogg"},     // invalid UTF-8 becomes U+FFFD
      {"%E2%82.ogg", "\xEF\xBF\xBD.ogg"},  // one U+FFFD for a cut-off character
      {"///a", "a"},
      {"%2F%2F/a/%2F", "a//"},  // slashes only at the start are removed
      {"C%3A/Users/a.mp3", "C:/Users/a.mp3"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_media_path(c.encoded), c.decoded) << c.encoded;
}

TEST(MediaPath, DecodedPathIsReadFromTheRoot) {
  EXPECT_EQ(media_file_path("home/u/a.ogg"), std::filesystem::path("/home/u/a.ogg"));
  EXPECT_EQ(media_file_path(""), std::filesystem::path("/"));
}

TEST(MediaType, ChosenByTheExactEndOfThePath) {
  struct Case {
    std::string_view path;
    std::string_view type;
  };
  const Case cases[] = {
      {"/a/song.mp3", "audio/mpeg"},
      {"/a/note.wav", "audio/wav"},
      {"/a/clip.ogg", "audio/ogg"},
      {"/a/shot.png", "image/png"},
      {"/a/shot.jpg", "image/jpeg"},
      {"/a/shot.jpeg", "image/jpeg"},
      {"/a/shot.webp", "image/webp"},
      {"/a/film.mp4", "video/mp4"},
      {"/a/SONG.MP3", "application/octet-stream"},
      {"/a/shot.Png", "application/octet-stream"},
      {"/a/song.mp3.txt", "application/octet-stream"},
      {"/a/mp3", "application/octet-stream"},
      {"/a/film.mp4/x", "application/octet-stream"},
  };
  for (const Case& c : cases) EXPECT_EQ(media_content_type(c.path), c.type) << c.path;
}

TEST(MediaRange, OneRangeWithinTheFileIsUsedAnythingElseMeansTheWholeFile) {
  struct Case {
    std::string_view header;
    std::uint64_t size;
    std::optional<ByteRange> range;
  };
  const Case cases[] = {
      {"bytes=0-", 1000, ByteRange{0, 999}},
      {"bytes=900-5000", 1000, ByteRange{900, 999}},
      {"bytes=999-999", 1000, ByteRange{999, 999}},
      {"bytes=10-19", 1000, ByteRange{10, 19}},
      {"bytes=+5-9", 1000, ByteRange{5, 9}},  // an unsigned number may carry a "+"
      {"bytes=0-18446744073709551615", 1000, ByteRange{0, 999}},
      {"bytes=0-", 1, ByteRange{0, 0}},
      {"bytes=1000-1001", 1000, std::nullopt},  // starts past the end
      {"bytes=1000-", 1000, std::nullopt},
      {"bytes=0-", 0, std::nullopt},          // an empty file has no byte to start at
      {"bytes=-500", 1000, std::nullopt},     // suffix range
      {"bytes=0-1,5-6", 1000, std::nullopt},  // several ranges
      {"bytes=5-2", 1000, std::nullopt},
      {"bytes=18446744073709551616-", 1000, std::nullopt},  // does not fit 64 bits
      {"bytes=a-b", 1000, std::nullopt},
      {"bytes= 0-1", 1000, std::nullopt},
      {"bytes=0", 1000, std::nullopt},
      {"bytes=", 1000, std::nullopt},
      {"Bytes=0-1", 1000, std::nullopt},
      {"items=0-1", 1000, std::nullopt},
      {"bytes=0-1\x01", 1000, std::nullopt},  // not header text
      {"bytes=0-\xC3\xA9", 1000, std::nullopt},
      {"", 1000, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_media_range(c.header, c.size), c.range) << c.header;
}

TEST(MediaRange, ContentRangeNamesFirstLastAndSize) {
  EXPECT_EQ(content_range_value({0, 999}, 1000), "bytes 0-999/1000");
  EXPECT_EQ(content_range_value({900, 999}, 1000), "bytes 900-999/1000");
}

}  // namespace
}  // namespace tavrelo::host
