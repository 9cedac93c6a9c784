/*
 * Feeds the input to one zlib stream slice by slice and gathers the output through a 64 KiB chunk
 * until zlib reports the end of the stream.
 */
#include "platform/raw_deflate.hpp"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace glifora::platform {

std::optional<std::vector<std::uint8_t>> rawDeflate(std::string_view bytes) {
  z_stream stream{};
  // Negative window bits: raw DEFLATE, no header or checksum.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> chunk(1 << 16);
  std::size_t done = 0;
  int result = Z_OK;
  while (result == Z_OK) {
    // zlib counts input in 32 bits: fed in slices.
    const std::size_t slice =
        std::min<std::size_t>(bytes.size() - done, std::numeric_limits<uInt>::max());
    // Refilled only once zlib has used up the last slice; moving next_in sooner would skip its
    // unread bytes.
    if (stream.avail_in == 0 && slice > 0) {
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + done));
      stream.avail_in = static_cast<uInt>(slice);
      done += slice;
    }
    stream.next_out = chunk.data();
    stream.avail_out = static_cast<uInt>(chunk.size());
    // Z_FINISH as soon as the last slice is handed over, repeated until the output is drained;
    // empty input finishes from the first pass, since done and size are both 0.
    result = deflate(&stream, done == bytes.size() ? Z_FINISH : Z_NO_FLUSH);
    out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
  }
  deflateEnd(&stream);
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace glifora::platform
