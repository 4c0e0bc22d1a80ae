#include "services/telegram_service/photo_form.h"

#include <vector>

#include "utils/base64.h"

namespace tavrelo::telegram {

namespace {

// A boundary the image's bytes do not hold, so that the form cannot be cut short by them.
std::string form_boundary(std::string_view image) {
  std::string boundary = "tavrelo-telegram-photo-7d3c91e4a5b2";
  while (image.find(boundary) != std::string_view::npos) boundary += 'x';
  return boundary;
}

}  // namespace

Result<PhotoForm> photo_form_from_base64(std::int64_t chat_id, std::string_view image_base64) {
  TAVRELO_ASSIGN_OR_RETURN(const std::vector<std::uint8_t> decoded, base64_decode(image_base64));
  if (decoded.size() > kMaxImageBytes) return Error("Image exceeds 10MB limit");
  const std::string_view image(reinterpret_cast<const char*>(decoded.data()), decoded.size());
  const std::string boundary_line = "--" + form_boundary(image);
  PhotoForm form{"multipart/form-data; boundary=" + boundary_line.substr(2), {}};
  form.body.reserve(image.size() + 512);
  form.body += boundary_line + "\r\nContent-Disposition: form-data; name=\"chat_id\"\r\n\r\n" +
               std::to_string(chat_id) + "\r\n" + boundary_line +
               "\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"image.png\"\r\n"
               "Content-Type: image/png\r\n\r\n";
  form.body += image;
  form.body += "\r\n" + boundary_line + "--\r\n";
  return form;
}

}  // namespace tavrelo::telegram
