#include "platform/clipboard_access.h"

#include "platform/clipboard_formats.h"
#include "platform/image_codec.h"
#include "platform/unicode.h"

namespace tavrelo::platform {

Result<std::string> read_clipboard_text(Clipboard& clipboard) {
  TAVRELO_ASSIGN_OR_RETURN(auto session, clipboard.open(0));
  return read_session_text(*session);
}

Result<std::string> read_session_text(ClipboardSession& session) {
  auto data = session.get(clipboard_format::kUnicodeText);
  if (!data) return Error("The clipboard holds no text");
  return utf16_to_utf8(decode_unicode_text(*data));
}

Status write_clipboard_text(Clipboard& clipboard, std::string_view text, WindowHandle owner) {
  TAVRELO_ASSIGN_OR_RETURN(auto session, clipboard.open(owner));
  TAVRELO_TRY(session->empty());
  return put_clipboard_text(*session, text);
}

Status put_clipboard_text(ClipboardSession& session, std::string_view text) {
  return session.set(clipboard_format::kUnicodeText, encode_unicode_text(text));
}

Result<RgbaImage> read_clipboard_image(Clipboard& clipboard) {
  TAVRELO_ASSIGN_OR_RETURN(auto session, clipboard.open(0));
  return read_session_image(clipboard, *session);
}

Result<RgbaImage> read_session_image(Clipboard& clipboard, ClipboardSession& session) {
  TAVRELO_ASSIGN_OR_RETURN(const ClipboardFormat png, clipboard.register_format(clipboard_format::kPngName));
  for (ClipboardFormat format : {clipboard_format::kDibV5, clipboard_format::kDib}) {
    if (auto data = session.get(format)) {
      if (auto image = decode_dib(*data); image.ok()) return image;
    }
  }
  if (auto data = session.get(png)) return decode_image(*data);
  return Error("The clipboard holds no image");
}

Status write_clipboard_image(Clipboard& clipboard, const RgbaImage& image, WindowHandle owner) {
  TAVRELO_ASSIGN_OR_RETURN(auto session, clipboard.open(owner));
  TAVRELO_TRY(session->empty());
  return put_clipboard_image(clipboard, *session, image);
}

Status put_clipboard_image(Clipboard& clipboard, ClipboardSession& session, const RgbaImage& image) {
  TAVRELO_ASSIGN_OR_RETURN(const ClipboardFormat png, clipboard.register_format(clipboard_format::kPngName));
  TAVRELO_ASSIGN_OR_RETURN(Bytes png_bytes, encode_png(image));
  TAVRELO_TRY(session.set(png, std::move(png_bytes)));
  return session.set(clipboard_format::kDibV5, encode_dib_v5(image));
}

}  // namespace tavrelo::platform
