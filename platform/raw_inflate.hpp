// A raw DEFLATE decoder (RFC 1951 data without the zlib header and trailer)
// over zlib, fed all its input at once and drained chunk by chunk.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct z_stream_s;

namespace glifora::platform {

class RawInflate {
 public:
  enum class Status { more, end, error };
  struct Step {
    std::size_t produced = 0;
    Status status = Status::more;
  };

  // Nothing when the decoder cannot start. `input` must outlive the decoder.
  static std::optional<RawInflate> start(std::string_view input);

  RawInflate(RawInflate&&) noexcept;
  RawInflate& operator=(RawInflate&&) noexcept;
  ~RawInflate();

  // Decodes into `out` (up to `capacity` bytes). `end` once the DEFLATE data
  // is complete, `error` when it is damaged.
  Step decode(char* out, std::size_t capacity);
  bool inputLeft() const;

 private:
  struct Ends {
    void operator()(z_stream_s* stream) const;
  };
  explicit RawInflate(std::unique_ptr<z_stream_s, Ends> stream);
  std::unique_ptr<z_stream_s, Ends> stream_;
};

// The whole of a raw DEFLATE stream inflated; nothing when it is damaged or
// cut, or would inflate to more than `limit` bytes (which it never holds).
// Bytes after the end of the stream are ignored.
std::optional<std::string> inflateWithin(std::string_view input, std::size_t limit);

}  // namespace glifora::platform
