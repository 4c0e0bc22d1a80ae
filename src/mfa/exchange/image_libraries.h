#pragma once

#include <tiffio.h>
#include <webp/decode.h>

#include "utils/result.h"

// The decoders of the rarer picture formats an import reads, opened at the first such picture
// instead of at every start (libtiff alone brings a dozen compression libraries).
namespace tavrelo::mfa {

struct TiffFunctions {
  decltype(TIFFOpenOptionsAlloc)* options_alloc = nullptr;
  decltype(TIFFOpenOptionsFree)* options_free = nullptr;
  decltype(TIFFOpenOptionsSetErrorHandlerExtR)* options_set_error_handler = nullptr;
  decltype(TIFFOpenOptionsSetWarningHandlerExtR)* options_set_warning_handler = nullptr;
  decltype(TIFFOpenOptionsSetMaxSingleMemAlloc)* options_set_max_single_alloc = nullptr;
  decltype(TIFFClientOpenExt)* client_open = nullptr;
  decltype(TIFFClose)* close = nullptr;
  decltype(TIFFGetField)* get_field = nullptr;
  decltype(TIFFRGBAImageOK)* rgba_image_ok = nullptr;
  decltype(TIFFReadRGBAImageOriented)* read_rgba_image = nullptr;
};

struct WebpFunctions {
  decltype(WebPGetInfo)* get_info = nullptr;
  decltype(WebPDecodeRGBA)* decode_rgba = nullptr;
  decltype(WebPFree)* free = nullptr;
};

// Opened once; an error that names the format and the loader's reason when it is missing.
const Result<TiffFunctions>& tiff_functions();
const Result<WebpFunctions>& webp_functions();

}  // namespace tavrelo::mfa
