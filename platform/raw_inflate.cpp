#include "platform/raw_inflate.hpp"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace glifora::platform {

void RawInflate::Ends::operator()(z_stream_s* stream) const {
  inflateEnd(stream);
  delete stream;
}

RawInflate::RawInflate(std::unique_ptr<z_stream_s, Ends> stream) : stream_(std::move(stream)) {}
RawInflate::RawInflate(RawInflate&&) noexcept = default;
RawInflate& RawInflate::operator=(RawInflate&&) noexcept = default;
RawInflate::~RawInflate() = default;

std::optional<RawInflate> RawInflate::start(std::string_view input) {
  // zlib counts input in 32 bits.
  if (input.size() > std::numeric_limits<uInt>::max()) return std::nullopt;
  auto* stream = new z_stream{};
  stream->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream->avail_in = static_cast<uInt>(input.size());
  // Negative window bits: raw DEFLATE, no header or checksum.
  if (inflateInit2(stream, -MAX_WBITS) != Z_OK) {
    delete stream;
    return std::nullopt;
  }
  return RawInflate(std::unique_ptr<z_stream_s, Ends>(stream));
}

RawInflate::Step RawInflate::decode(char* out, std::size_t capacity) {
  stream_->next_out = reinterpret_cast<Bytef*>(out);
  stream_->avail_out = static_cast<uInt>(std::min<std::size_t>(capacity, std::numeric_limits<uInt>::max()));
  const uInt before = stream_->avail_out;
  const int result = inflate(stream_.get(), Z_FINISH);
  Step step;
  step.produced = before - stream_->avail_out;
  if (result == Z_STREAM_END) {
    step.status = Status::end;
  } else if (result == Z_OK || (result == Z_BUF_ERROR && step.produced > 0)) {
    step.status = Status::more;
  } else {
    // Damaged data, or input used up before the data ended (a cut stream).
    step.status = Status::error;
  }
  return step;
}

bool RawInflate::inputLeft() const { return stream_->avail_in > 0; }

std::optional<std::string> inflateWithin(std::string_view input, std::size_t limit) {
  // The buffer doubles as it fills, so that small data (or a fuzzing input)
  // does not clear a large one first.
  constexpr std::size_t kFirstChunk = std::size_t(64) << 10;
  std::optional<RawInflate> stream = RawInflate::start(input);
  if (!stream || limit == std::numeric_limits<std::size_t>::max()) return std::nullopt;
  std::string out;
  for (;;) {
    const std::size_t before = out.size();
    // One byte past the limit shows whether the data would go on.
    const std::size_t room = std::min(std::max(before, kFirstChunk), limit + 1 - before);
    out.resize(before + room);
    const RawInflate::Step step = stream->decode(out.data() + before, room);
    out.resize(before + step.produced);
    if (out.size() > limit || step.status == RawInflate::Status::error) return std::nullopt;
    if (step.status == RawInflate::Status::end) return out;
  }
}

}  // namespace glifora::platform
