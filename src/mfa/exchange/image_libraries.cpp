#include "mfa/exchange/image_libraries.h"

#include <string>

#include "utils/shared_library.h"

namespace tavrelo::mfa {

namespace {

Status opened(const SharedLibrary& library, const char* format) {
  if (auto status = library.status(); !status)
    return Error(std::string(format) + " pictures cannot be read here: " + status.error_text());
  return {};
}

Result<TiffFunctions> open_tiff() {
  SharedLibrary library("libtiff.so.6");
  TiffFunctions f;
  library.bind(f.options_alloc, "TIFFOpenOptionsAlloc");
  library.bind(f.options_free, "TIFFOpenOptionsFree");
  library.bind(f.options_set_error_handler, "TIFFOpenOptionsSetErrorHandlerExtR");
  library.bind(f.options_set_warning_handler, "TIFFOpenOptionsSetWarningHandlerExtR");
  library.bind(f.options_set_max_single_alloc, "TIFFOpenOptionsSetMaxSingleMemAlloc");
  library.bind(f.client_open, "TIFFClientOpenExt");
  library.bind(f.close, "TIFFClose");
  library.bind(f.get_field, "TIFFGetField");
  library.bind(f.rgba_image_ok, "TIFFRGBAImageOK");
  library.bind(f.read_rgba_image, "TIFFReadRGBAImageOriented");
  TAVRELO_TRY(opened(library, "TIFF"));
  return f;
}

Result<WebpFunctions> open_webp() {
  SharedLibrary library("libwebp.so.7");
  WebpFunctions f;
  library.bind(f.get_info, "WebPGetInfo");
  library.bind(f.decode_rgba, "WebPDecodeRGBA");
  library.bind(f.free, "WebPFree");
  TAVRELO_TRY(opened(library, "WebP"));
  return f;
}

}  // namespace

const Result<TiffFunctions>& tiff_functions() {
  static const Result<TiffFunctions> functions = open_tiff();
  return functions;
}

const Result<WebpFunctions>& webp_functions() {
  static const Result<WebpFunctions> functions = open_webp();
  return functions;
}

}  // namespace tavrelo::mfa
