// One line of sample text drawn in one face of a font file, as the library
// list shows a face: shaped by HarfBuzz (kerning, ligatures, joining
// scripts), ordered by the Unicode bidirectional algorithm (ICU), drawn by
// FreeType, handed over as a PNG. Characters the face lacks are drawn in the
// desktop's sans-serif font that has them, as a browser falls back.
//
// The list draws its previews here rather than loading every face into the
// web view as a web font: the web view keeps every font it has drawn with
// for as long as the page lives, so scrolling through a large library would
// hold all of its font files in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glifora::platform {

// An OpenType layout feature turned on or off for the whole line.
struct PreviewFeature {
  std::string tag;  // four printable ASCII characters: "liga", "ss01"
  bool on = true;
  bool operator==(const PreviewFeature&) const = default;
};

// A design coordinate of a variable face; clamped to the axis's range when
// drawn, ignored when the face has no such axis.
struct PreviewVariation {
  std::string tag;  // "wght"
  double value = 0;
  bool operator==(const PreviewVariation&) const = default;
};

struct PreviewLine {
  std::string path;
  long faceIndex = 0;  // FreeType's face index; a named instance's number in the upper 16 bits
  std::string text;    // UTF-8
  double size = 40;    // the em, in CSS pixels
  double scale = 1;    // device pixels per CSS pixel
  // Height of the line box in ems; the baseline sits where a browser puts
  // it in a line of that height (half the leading above the ascent).
  double lineHeight = 1.3;
  int maxWidth = 1280;  // CSS pixels; text beyond is cut off
  std::uint32_t colour = 0;  // 0xRRGGBB
  // Applied to the face's own glyphs, not to fallback fonts'.
  std::vector<PreviewFeature> features;
  // Over the face's own coordinates (a named instance's, else the defaults).
  std::vector<PreviewVariation> variations;
};

// What a request may ask of a preview; values outside are refused.
struct PreviewRange {
  double low, high;
  // The decimal number in `text` when it lies within; nothing otherwise.
  std::optional<double> read(std::string_view text) const;
};
inline constexpr PreviewRange kPreviewSizes{4, 500};  // size
inline constexpr PreviewRange kPreviewScales{0.5, 4};  // scale
inline constexpr PreviewRange kPreviewWidths{16, 4096};  // maxWidth
// Six hexadecimal digits "RRGGBB" as 0xRRGGBB; nothing for anything else.
std::optional<std::uint32_t> readPreviewColour(std::string_view text);
// At most this many features and coordinates a request may ask for.
inline constexpr std::size_t kMaxPreviewFeatures = 32;
inline constexpr std::size_t kMaxPreviewVariations = 16;
// Comma-separated feature tags, each "-"-prefixed to turn it off:
// "liga,-kern,ss01"; nothing for a malformed list or one too long. "" is
// no feature.
std::optional<std::vector<PreviewFeature>> readPreviewFeatures(std::string_view text);
// Comma-separated "tag:value" pairs, "wght:700,wdth:80"; nothing for a
// malformed list, a value that is not a finite number, or a list too long.
std::optional<std::vector<PreviewVariation>> readPreviewVariations(std::string_view text);

// Why a line was not drawn.
enum class PreviewFailure {
  unreadable,    // the file holds no such face, or FreeType cannot read it
  nothingInked,  // the text has something to show, yet no glyph left ink
                 // (every one blank, refused or far off the picture)
  tooCostly,     // the line's outlines exceed what one preview may cost
};

// A drawn line: a PNG of `height` device pixels in `colour` on a transparent
// ground; colour glyphs (emoji) keep their own colours. The line box,
// ceil(lineHeight × size × scale) device pixels with the baseline where a
// browser puts it, sits in the middle of the picture: ink that reaches
// beyond it (accents above the ascender, swashes, deep descenders) makes
// the picture taller by the same `margin` above and below, so that pictures
// of different heights align on their baselines when their middles do; a
// reader of the PNG alone finds the line box from its height. Ink is kept
// up to kPreviewOverhang ems beyond the line box. As wide as the text and
// its ink (at most maxWidth × scale, at least 1).
struct PreviewPicture {
  std::vector<std::uint8_t> png;  // empty when not drawn
  int height = 0;
  int margin = 0;  // device pixels the picture reaches beyond the line box, each side
  std::optional<PreviewFailure> failure;
  explicit operator bool() const { return !failure; }
};
inline constexpr double kPreviewOverhang = 1.5;

// Never throws; the work is bounded whatever the file holds.
PreviewPicture drawPreviewLine(const PreviewLine& line);

}  // namespace glifora::platform
