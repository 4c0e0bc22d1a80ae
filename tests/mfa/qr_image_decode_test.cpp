#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "mfa/exchange/import_image.h"
#include "platform/image_codec.h"
#include "qr_pictures.h"
#include "support/program_runner.h"
#include "utils/base64.h"
#include "vault_fixture.h"

namespace tavrelo::mfa::testing {
namespace {

constexpr std::string_view kQrLink =
    "otpauth://totp/Example%20Corp:alice@mail.example?secret=JBSWY3DPEHPK3PXP";
constexpr std::string_view kQrNotFound = "QR Code decode failed: NotFoundException";

platform::RgbaImage pixels_of(const std::string& encoded) {
  auto image =
      platform::decode_image({reinterpret_cast<const std::uint8_t*>(encoded.data()), encoded.size()});
  EXPECT_TRUE(image) << image.error().message;
  return image ? std::move(*image) : platform::RgbaImage{};
}

std::string data_url(std::string_view mime, const std::string& bytes) {
  return "data:" + std::string(mime) + ";base64," + base64_encode(bytes);
}

void put_le(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Headers that declare `width` x `height` pixels and hold none: what a decoder reads before it
// allocates.
std::string png_header(std::uint32_t width, std::uint32_t height) {
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (const std::uint32_t side : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((side >> shift) & 0xFF);
  }
  return png + std::string("\x08\x06\0\0\0\0\0\0\0", 9);
}

std::string webp_header(std::uint32_t width, std::uint32_t height) {
  std::string webp = "RIFF";
  put_le(webp, 18, 4);
  webp += "WEBPVP8L";
  put_le(webp, 5, 4);
  webp += '\x2f';
  put_le(webp, (width - 1) | ((height - 1) << 14), 4);
  return webp + '\0';
}

// One 8-bit grey strip, its bytes promised beyond the end of the file.
std::string tiff_header(std::uint32_t width, std::uint32_t height) {
  const std::vector<std::array<std::uint32_t, 3>> entries = {
      {256, 4, width}, {257, 4, height}, {258, 3, 8},
      {259, 3, 1},     {262, 3, 1},      {273, 4, 200},
      {277, 3, 1},     {278, 4, height}, {279, 4, width * height}};
  std::string tiff("II*\0", 4);
  put_le(tiff, 8, 4);
  put_le(tiff, static_cast<std::uint32_t>(entries.size()), 2);
  for (const auto& [tag, type, value] : entries) {
    put_le(tiff, tag, 2);
    put_le(tiff, type, 2);
    put_le(tiff, 1, 4);
    put_le(tiff, value, 4);
  }
  put_le(tiff, 0, 4);
  return tiff;
}

class QrImageDecodeTest : public VaultTest {
 protected:
  std::string decode(const std::string& data) {
    const Json text = ok("mfa_decode_qr_image", {{"base64Data", data}});
    return text.is_string() ? text.get<std::string>() : text.dump();
  }
  std::string failure(const std::string& data) {
    return error_of("mfa_decode_qr_image", {{"base64Data", data}});
  }
};

TEST_F(QrImageDecodeTest, ReadsCodesWhateverTheirColoursAndTransparency) {
  struct Colours {
    std::string name;
    std::string foreground;
    std::string background;
  };
  const std::vector<Colours> cases = {
      {"dark on light", "000000", "FFFFFF"},
      {"light on dark", "FFFFFF", "000000"},
      {"black on transparent black: only over white", "000000FF", "00000000"},
      {"transparent white on white: only over black", "FFFFFF00", "FFFFFFFF"},
  };
  for (const Colours& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode(data_url("image/png", qrencode_png(std::string(kQrLink), c.foreground, c.background))),
              kQrLink);
  }
}

TEST_F(QrImageDecodeTest, ReadsEveryImportFormatAndBareBase64) {
  const std::string png = qrencode_png("Caf\u00e9 \u2713 plain text", "000000", "FFFFFF");
  const platform::RgbaImage image = pixels_of(png);
  struct Format {
    std::string name;
    std::function<std::string()> encode;
  };
  const std::vector<Format> formats = {
      {"png", [&] { return png; }},
      {"jpeg",
       [&] {
         const auto jpeg = platform::encode_jpeg(image, 90);
         return std::string(jpeg->begin(), jpeg->end());
       }},
      {"gif", [&] { return gif_of(image); }},
      {"tiff", [&] { return tiff_of(image); }},
      {"webp", [&] { return webp_of(image); }},
  };
  for (const Format& format : formats) {
    SCOPED_TRACE(format.name);
    const std::string bytes = format.encode();
    EXPECT_EQ(decode(data_url("image/" + format.name, bytes)), "Caf\u00e9 \u2713 plain text");
    EXPECT_EQ(decode(base64_encode(bytes)), "Caf\u00e9 \u2713 plain text");
  }
}

TEST_F(QrImageDecodeTest, FailuresNameTheStageThatFailed) {
  const std::string png = qrencode_png("x", "000000", "FFFFFF");
  platform::RgbaImage blank{64, 48, std::vector<std::uint8_t>(64 * 48 * 4, 0)};
  for (std::size_t i = 0; i < blank.pixels.size(); ++i)
    blank.pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : (i * 7) % 256);
  const auto no_code = platform::encode_png(blank);
  std::string unpadded = base64_encode(png);
  while (unpadded.ends_with('=')) unpadded.pop_back();
  ASSERT_NE(unpadded.size() % 4, 0u) << "the fixture must need padding";
  const std::string bmp = "BM" + std::string(60, '\0');

  EXPECT_EQ(failure(data_url("image/png", std::string(no_code->begin(), no_code->end()))), kQrNotFound);
  EXPECT_EQ(failure(data_url("image/png", webp_of(blank))), kQrNotFound)
      << "an image with transparency: six passes";
  EXPECT_EQ(failure(unpadded).rfind("Base64 decode error: ", 0), 0u);
  EXPECT_EQ(failure("data:image/png;base64,not base64!").rfind("Base64 decode error: ", 0), 0u);
  EXPECT_EQ(failure(base64_encode(std::string("hello, not a picture"))).rfind("Image load error: ", 0), 0u);
  EXPECT_EQ(failure(base64_encode(bmp)).rfind("Image load error: ", 0), 0u) << "only the five import formats";
  EXPECT_EQ(failure(base64_encode(png.substr(0, png.size() / 2))).rfind("Image load error: ", 0), 0u);
}

TEST_F(QrImageDecodeTest, OversizedInputIsRefusedBeforeItIsDecoded) {
  const std::vector<std::pair<std::string, std::function<std::string(std::uint32_t, std::uint32_t)>>>
      headers = {{"png", png_header}, {"webp", webp_header}, {"tiff", tiff_header}};
  for (const auto& [format, header] : headers) {
    SCOPED_TRACE(format);
    EXPECT_EQ(failure(base64_encode(header(8000, 5001))), "Image load error: image too large");
    const std::string at_the_cap = failure(base64_encode(header(8000, 5000)));
    EXPECT_EQ(at_the_cap.rfind("Image load error: ", 0), 0u);
    EXPECT_NE(at_the_cap, "Image load error: image too large")
        << "40 megapixels pass the cap (no pixel data follows)";
  }
  const std::string oversized(kMaxImportImageBytes + 1, 'x');
  EXPECT_EQ(failure(base64_encode(oversized)), "Image load error: image too large");
  EXPECT_EQ(failure(std::string((kMaxImportImageBytes / 3 + 1) * 4 + 4, 'A')),
            "Image load error: image too large");
}

TEST(QrImageDecodeInvoke, TheProgramDecodesAPastedImage) {
  tavrelo::testing::ProgramRunner tavrelo;
  const std::string png = qrencode_png(std::string(kQrLink), "FFFFFF", "000000");
  const Json args{{"base64Data", data_url("image/png", png)}};
  const auto run = tavrelo.run({"invoke", "mfa_decode_qr_image", "-"}, args.dump());
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, Json(std::string(kQrLink)).dump() + "\n");
  const auto missing =
      tavrelo.run({"invoke", "mfa_decode_qr_image", "-"}, Json{{"base64Data", "AAAA"}}.dump());
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("Image load error: "), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace tavrelo::mfa::testing
