// PNG encoding of bitmaps drawn in memory, with libpng's simplified writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <optional>
#include <vector>

namespace glifora::platform {

// PNG bytes of an 8-bit grey bitmap of width × height pixels, rows from the
// top; nothing when encoding fails.
std::optional<std::vector<std::uint8_t>> encodeGreyPng(int width, int height,
                                                       const std::uint8_t* pixels);
// PNG bytes, with an alpha channel, of width × height RGBA pixels, rows from
// the top `rowBytes` apart (0: width × 4), 8 bits per channel with
// premultiplied alpha (as a path fill gives them); nothing when encoding
// fails.
std::optional<std::vector<std::uint8_t>> encodeRgbaPng(int width, int height,
                                                       const std::uint8_t* premultiplied,
                                                       std::size_t rowBytes = 0);

// Writes a PNG file with an alpha channel of width × height RGBA pixels,
// asking `band(firstRow)` for the premultiplied rows from `firstRow` on,
// `bandHeight` of them (fewer at the bottom), width × 4 bytes each, as they
// are written: a picture taller than memory holds is drawn a band at a time.
// `band` may return null to give up. False when the file cannot be written.
bool writeRgbaPngFile(const std::string& path, int width, int height, int bandHeight,
                      const std::function<const std::uint8_t*(int firstRow)>& band);

}  // namespace glifora::platform
