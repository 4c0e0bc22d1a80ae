#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard.h"
#include "platform/types.h"

// The mapping between the clipboard's numbered formats and the MIME-like targets that X
// selection owners offer, in both directions.
namespace tavrelo::platform::x11 {

// Format ids that have no fixed number: the registered names are looked up where they are known.
struct RegisteredFormats {
  ClipboardFormat html = 0;
  ClipboardFormat png = 0;
  std::map<ClipboardFormat, std::string> names;  // every registered format, "HTML Format" and "PNG" included
};

// Every target the content can be served as, with its bytes.
std::map<std::string, Bytes> export_targets(const std::map<ClipboardFormat, Bytes>& content,
                                            const RegisteredFormats& registered);

// The offered targets that `format` may be read from, best first.
std::vector<std::string> import_candidates(ClipboardFormat format, const RegisteredFormats& registered);
// The formats that some offered target provides.
std::vector<ClipboardFormat> importable_formats(const std::set<std::string>& offered,
                                                const RegisteredFormats& registered);
// Converts the bytes of `target` into the layout of `format`; none when they do not convert.
std::optional<Bytes> import_target(ClipboardFormat format, std::string_view target, const Bytes& data,
                                   const RegisteredFormats& registered);

// The "HTML Format" layout and the plain HTML other programs exchange.
std::string html_from_layout(std::string_view payload);
std::string layout_from_html(std::string_view html);

// A file drop's paths as a text/uri-list (file URIs, CRLF line ends) and back.
std::string uri_list_from_paths(const std::vector<std::u16string>& paths);
std::vector<std::u16string> paths_from_uri_list(std::string_view list);

}  // namespace tavrelo::platform::x11
