#include "host/media/media_body.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

namespace tavrelo::host {

namespace {

constexpr std::size_t kChunkBytes = std::size_t{128} << 10;

// The open file and one chunk's buffer, shared by the copies of the reply's content provider.
struct MediaStream {
  MediaFile file;
  std::uint64_t first = 0;
  std::vector<char> buffer;

  // Reads up to one chunk at `offset` of the range into the buffer; the part not read is zeros.
  std::size_t fill(std::uint64_t offset, std::size_t wanted) {
    const std::size_t length = std::min(wanted, kChunkBytes);
    std::size_t got = 0;
    while (got < length) {
      const ssize_t n =
          ::pread(file.fd.get(), buffer.data() + got, length - got, static_cast<off_t>(first + offset + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(got),
              buffer.begin() + static_cast<std::ptrdiff_t>(length), '\0');
    return length;
  }
};

}  // namespace

void set_media_body(httplib::Response& response, MediaFile file, ByteRange range,
                    const std::string& content_type) {
  auto stream = std::make_shared<MediaStream>(MediaStream{std::move(file), range.first, {}});
  stream->buffer.resize(static_cast<std::size_t>(std::min<std::uint64_t>(range.length(), kChunkBytes)));
  response.set_content_provider(static_cast<std::size_t>(range.length()), content_type,
                                [stream](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                  const std::size_t filled = stream->fill(offset, length);
                                  return sink.write(stream->buffer.data(), filled);
                                });
}

}  // namespace tavrelo::host
