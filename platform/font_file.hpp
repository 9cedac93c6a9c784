// Font files through FreeType: the faces a file holds, their names, character
// map, glyph outlines and raw tables. Nothing here throws; a file or glyph
// that cannot be read gives an empty result.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/outline.hpp"

namespace glifora::platform {

// One element of a glyph's path, as a drawing path lists it: a move, a line,
// a quadratic or cubic curve (control points, then the end point) or a close.
struct PathElement {
  enum class Kind { move, line, quadratic, cubic, close };
  Kind kind = Kind::move;
  std::array<Point, 3> points{};  // move and line 1, quadratic 2, cubic 3, close none
};

struct GlyphPath {
  double advance = 0;
  // Each contour a move, its segments and a close; no line back to the start
  // point where the close draws it.
  std::vector<PathElement> elements;
};

// One face of a font file, scaled so that one unit is 1/size of the em
// (size 1000 gives thousandths of the em), y growing upwards.
//
// Copies share one face: a FontFace and its copies may be used from one thread
// at a time, while faces opened separately (even of the same file) may be used
// from different threads at once. The last copy may be destroyed on any thread.
class FontFace {
 public:
  // Every face of the file in the order the file lists them: each face of a
  // collection, and each named instance of a variable font. Empty when the
  // file cannot be read as a font.
  static std::vector<FontFace> openAll(const std::string& path, double size);

  // The face of the file at FreeType's face index (a named instance's number
  // in the upper 16 bits), for its glyphs and metrics; a named instance's
  // names are its face's. Nothing when the file holds no such face or the
  // face has no outlines to scale (a bitmap font).
  static std::optional<FontFace> open(const std::string& path, long faceIndex, double size);

  // Names from the name table (typographic family/subfamily first), English
  // (United States) records first, then any other Unicode record, then Mac
  // Roman; "" when the font has none. A named instance's style is its own
  // name and its full name the family and style.
  std::string familyName() const;
  std::string styleName() const;
  std::string fullName() const;
  std::string postScriptName() const;

  // The typographic family and subfamily records (name IDs 16 and 17) alone,
  // without falling back to the legacy ones; "" when the font has none.
  std::string typographicFamily() const;
  std::string typographicStyle() const;
  // True for a named instance of a variable font.
  bool isNamedInstance() const;

  bool isFixedWidth() const;
  bool isItalic() const;

  // Glyph of a character through the Unicode cmap; 0 means no glyph.
  std::uint32_t glyphIndex(char32_t c) const;
  // Every character the face maps to a glyph other than 0, ascending: those
  // of its Unicode cmap, else of a Windows Symbol cmap (older symbol fonts,
  // their characters at U+F020 and on). Empty when it has neither; at most
  // the 0x110000 code points of Unicode whatever the cmap claims.
  std::vector<char32_t> characters() const;
  // True when the glyph (not glyph 0) has an outline with at least one
  // element; cheaper than asking for the outline itself.
  bool hasOutline(std::uint32_t glyph) const;
  // The glyph's outline at the face's size, unhinted; an empty outline for a
  // glyph without contours, nothing when the glyph cannot be loaded or is not
  // an outline glyph.
  std::optional<Outline> glyphOutline(std::uint32_t glyph) const;

  // The glyph's unhinted advance and outline at the face's size; nothing when
  // the glyph cannot be loaded or is not an outline glyph.
  std::optional<GlyphPath> glyphPath(std::uint32_t glyph) const;
  // The advance glyphPath gives, without building the path.
  std::optional<double> glyphAdvance(std::uint32_t glyph) const;

  // Ascender and descender of the horizontal metrics at the face's size, as
  // FreeType gives them (DrawingFont reads the same); the descent positive
  // below the baseline.
  double ascent() const;
  double descent() const;

  // At the face's size: the OS/2 values when the table's version has the
  // fields, whatever they state (0 too); else measured from "x" and "H"; 0
  // when neither is possible.
  double xHeight() const;
  double capHeight() const;
  // The post table's italic angle in degrees (negative leans right).
  double slantAngle() const;

  // Raw bytes of an sfnt table ('OS/2' as 0x4F532F32); empty when absent.
  std::vector<std::uint8_t> table(std::uint32_t tag) const;

  struct Impl;

 private:
  explicit FontFace(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<Impl> impl_;
};

// A face of a file by FreeType's face index (a named instance's number in
// the upper 16 bits) and its PostScript name as FontFace gives it: the faces
// of openAll in its order. This name is the face's one identity, also where
// FreeType or fontconfig would name a named instance otherwise.
struct FaceName {
  long index = 0;
  std::string postScriptName;
};
std::vector<FaceName> facePostScriptNames(const std::string& path);
// The same, kept per file while its size and modification time stay the
// same, so files that are asked about again and again are read once.
std::vector<FaceName> cachedFacePostScriptNames(const std::string& path);
// FreeType's face index of the file's face named `postScriptName`, through
// the cached names; nothing when the file holds no face of that name.
std::optional<long> faceIndexNamed(const std::string& path, const std::string& postScriptName);

constexpr std::uint32_t tableTag(char a, char b, char c, char d) {
  return (std::uint32_t(std::uint8_t(a)) << 24) | (std::uint32_t(std::uint8_t(b)) << 16) |
         (std::uint32_t(std::uint8_t(c)) << 8) | std::uint32_t(std::uint8_t(d));
}

}  // namespace glifora::platform
