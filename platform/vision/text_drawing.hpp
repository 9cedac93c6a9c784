// One face of a font file loaded for drawing lines of text into 8-bit grey
// bitmaps: glyphs by UTF-16 code unit, unhinted advances, ascent and descent
// at a fixed size, anti-aliased drawing with FreeType's rasteriser.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace glifora::platform {

// Safe to share between threads: glyphs are loaded once under the font's own
// lock and kept; drawing only reads them. The file is opened only while
// glyphs are loaded, so thousands of fonts hold no file handles.
class DrawingFont {
 public:
  // The face of the file whose PostScript name is `postScriptName`, else the
  // file's first face, at `size` pixels per em. Nothing when the file holds
  // no face FreeType can read.
  static std::shared_ptr<const DrawingFont> open(const std::string& path,
                                                 const std::string& postScriptName, double size);

  double size() const { return size_; }
  // Distances above and below the baseline (both positive downwards for the
  // descent), from the horizontal header at the font's size.
  double ascent() const { return ascent_; }
  double descent() const { return descent_; }

  struct GlyphData;
  struct Glyph {
    std::uint32_t id = 0;  // 0: the font has none for this code unit
    double advance = 0;    // unhinted, in pixels
    const GlyphData* data = nullptr;  // the outline, owned by the font
  };
  // One glyph per UTF-16 code unit; a surrogate pair gives its glyph at the
  // first unit and glyph 0 at the second. Loads what it has not seen yet.
  std::vector<Glyph> glyphs(std::u16string_view units) const;

  struct Placed {
    const GlyphData* data = nullptr;  // from `glyphs`
    double x = 0, y = 0;  // origin in pixels, y upwards from the bitmap's bottom edge
  };
  // Draws the glyphs in black over
  // `pixels`, a top-down 8-bit grey bitmap of width × height, each glyph
  // composited over what is there.
  void draw(const std::vector<Placed>& placed, int width, int height,
            std::uint8_t* pixels) const;

  ~DrawingFont();
  DrawingFont(const DrawingFont&) = delete;
  DrawingFont& operator=(const DrawingFont&) = delete;

 private:
  DrawingFont() = default;
  void load(std::u16string_view units) const;

  std::string path_;
  long faceIndex_ = 0;
  double size_ = 0, ascent_ = 0, descent_ = 0;
  mutable std::mutex lock_;
  mutable std::unordered_map<char32_t, std::uint32_t> glyphOf_;
  mutable std::unordered_map<std::uint32_t, std::shared_ptr<const GlyphData>> data_;
};

}  // namespace glifora::platform
