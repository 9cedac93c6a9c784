#include "platform/glyph_atlas.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/glyph_list.hpp"
#include "platform/test_fonts.hpp"
#include "platform/test_png.hpp"

namespace glifora::platform {
namespace {

namespace fs = std::filesystem;

std::string fixture(const std::string& name) {
  return (fs::path(GLIFORA_TESTDATA) / "fonts" / name).string();
}

struct Decoded : TestPng {
  std::uint8_t alpha(int x, int y) const { return rgba[(std::size_t(y) * width + x) * 4 + 3]; }
  // The inked box of the cell at (column, row): {left, top, right, bottom}
  // within the cell, ends included; all -1 when blank.
  std::array<int, 4> ink(int cell, int column, int row) const {
    std::array<int, 4> box{-1, -1, -1, -1};
    for (int y = 0; y < cell; ++y) {
      for (int x = 0; x < cell; ++x) {
        if (alpha(column * cell + x, row * cell + y) < 128) continue;
        if (box[0] < 0) box = {x, y, x, y};
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
      }
    }
    return box;
  }
};

Decoded decode(const std::vector<std::uint8_t>& bytes) { return {decodeTestPng(bytes)}; }

Decoded atlas(GlyphAtlasRequest request) {
  auto png = drawGlyphAtlas(request);
  EXPECT_TRUE(png) << request.path;
  return png ? decode(*png) : Decoded{};
}

// tam.ttf's glyphs: .notdef, A, H, I, O, a, l, o, x, space, then the
// Turkish letters. At 64-pixel cells the em is 48 pixels and the baseline
// 51.2 pixels down.
TEST(GlyphAtlas, CellsOfConsecutiveGlyphsOnTheirBaseline) {
  const Decoded d = atlas({.path = fixture("tam.ttf"), .first = 0, .count = 20, .cell = 64, .colour = 0xFF0000});
  ASSERT_EQ(d.width, 16 * 64);
  ASSERT_EQ(d.height, 2 * 64);
  // "I" (glyph 3), 80 to 180 units across, 700 high, its 260-unit advance
  // centred: columns 29 to 34, rows 18 to 51.
  const auto stem = d.ink(64, 3, 0);
  EXPECT_NEAR(stem[0], 30, 1);
  EXPECT_NEAR(stem[2], 34, 1);
  EXPECT_NEAR(stem[1], 18, 1);
  EXPECT_EQ(stem[3], 50);
  // The space is blank, glyph 0 is drawn, and so is the 17th glyph on the
  // second row; the cells past the 20th are blank.
  EXPECT_EQ(d.ink(64, 9, 0)[0], -1);
  EXPECT_NE(d.ink(64, 0, 0)[0], -1);
  EXPECT_NE(d.ink(64, 0, 1)[0], -1);
  EXPECT_EQ(d.ink(64, 5, 1)[0], -1);
  // In the colour asked.
  for (std::size_t i = 0; i < d.rgba.size(); i += 4) {
    if (d.rgba[i + 3] == 255) {
      ASSERT_EQ(d.rgba[i], 255);
    }
  }
  // Cut at the face's glyph count; fewer than 16 glyphs make a narrower atlas.
  const Decoded tail = atlas({.path = fixture("tam.ttf"), .first = 18, .count = 256, .cell = 16});
  EXPECT_EQ(tail.width, 4 * 16);  // 22 glyphs: 4 from the 19th on
  EXPECT_EQ(tail.height, 16);
  EXPECT_EQ(atlas({.path = fixture("tam.ttf"), .first = 21, .count = 5, .cell = 16}).width, 16);
}

TEST(GlyphAtlas, BoundsAndFacesItCannotDraw) {
  const std::string tam = fixture("tam.ttf");
  const GlyphAtlasRequest refused[] = {
      {.path = tam, .first = 22},                 // past the last glyph
      {.path = tam, .first = -1},
      {.path = tam, .count = 0},
      {.path = tam, .count = 257},
      {.path = tam, .cell = 15},
      {.path = tam, .cell = 129},
      {.path = tam, .faceIndex = 1},
      {.path = fixture("font-degil.ttf")},
      {.path = fixture("kesik.ttf")},
  };
  for (const GlyphAtlasRequest& r : refused) {
    EXPECT_FALSE(drawGlyphAtlas(r)) << r.path << " " << r.first << " " << r.count << " " << r.cell;
  }
  // Glyphs hundreds of ems tall (tam.ttf's, scaled up) are shrunk into
  // their cells, standing on the baseline, not cut or refused.
  const std::string huge = (fs::path(GLIFORA_TESTDATA) / "preview" / "dev-anahat.ttf").string();
  const Decoded d = atlas({.path = huge, .count = 22, .cell = 32});
  const auto stem = d.ink(32, 3, 0);  // "I"
  EXPECT_GE(stem[1], 0);
  EXPECT_NEAR(stem[3], 25, 1);  // its foot on the baseline, 25.6 pixels down
  EXPECT_GT(stem[3] - stem[1], 20);
  const auto ring = d.ink(32, 4, 0);  // "O", wider than high and the cell
  EXPECT_GE(ring[0], 0);
  EXPECT_LE(ring[2], 31);
}

TEST(GlyphAtlas, CollectionFacesInstancesAndBitmaps) {
  // Every face of a collection, each instance of a variable font at its own
  // coordinates.
  EXPECT_TRUE(drawGlyphAtlas({.path = fixture("koleksiyon.ttc"), .faceIndex = 3, .count = 10}));
  EXPECT_FALSE(drawGlyphAtlas({.path = fixture("koleksiyon.ttc"), .faceIndex = 4, .count = 10}));
  const auto light = drawGlyphAtlas({.path = fixture("degisken.ttf"), .faceIndex = 1 << 16, .count = 10});
  const auto heavy = drawGlyphAtlas({.path = fixture("degisken.ttf"), .faceIndex = 3 << 16, .count = 10});
  ASSERT_TRUE(light && heavy);
  EXPECT_NE(*light, *heavy);
  // A bitmap font's strike, scaled into the cell.
  const Decoded bitmap = atlas({.path = fixture("bitmap.bdf"), .count = 2, .cell = 32});
  EXPECT_NE(bitmap.ink(32, 1, 0)[0], -1);
}

TEST(GlyphAtlas, SheetOfEveryGlyphIsWrittenARowAtATime) {
  const fs::path out = fs::path(::testing::TempDir()) / "glifora-sheet.png";
  ASSERT_TRUE(writeGlyphSheet(fixture("tam.ttf"), 0, 32, 0x000000, out.string()));
  std::ifstream file(out, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const Decoded sheet = decode(bytes);
  ASSERT_EQ(sheet.width, 16 * 32);
  ASSERT_EQ(sheet.height, 2 * 32);
  // The same pixels as the atlas of those glyphs.
  const Decoded page = atlas({.path = fixture("tam.ttf"), .count = 22, .cell = 32});
  EXPECT_EQ(sheet.rgba, page.rgba);
  EXPECT_FALSE(writeGlyphSheet(fixture("font-degil.ttf"), 0, 32, 0, out.string()));
  EXPECT_FALSE(writeGlyphSheet(fixture("tam.ttf"), 0, 32, 0, "/nonexistent-folder/x.png"));
  fs::remove(out);
}

TEST(GlyphList, NamesCharactersAndTheirUnicodeNames) {
  const auto list = listGlyphs(fixture("tam.ttf"), 0, 0, 3);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->glyphCount, 22);
  const std::vector<GlyphEntry> first = {{0, ".notdef", {}, {}},
                                         {1, "A", {U'A'}, {"LATIN CAPITAL LETTER A"}},
                                         {2, "H", {U'H'}, {"LATIN CAPITAL LETTER H"}}};
  EXPECT_EQ(list->glyphs, first);
  const auto turkish = listGlyphs(fixture("tam.ttf"), 0, 10, 1024);
  ASSERT_TRUE(turkish);
  ASSERT_EQ(turkish->glyphs.size(), 12u);
  EXPECT_EQ(turkish->glyphs[0], (GlyphEntry{10, "uni00E7", {U'ç'}, {"LATIN SMALL LETTER C WITH CEDILLA"}}));
  // A CFF face's names; a symbol font's characters with their labels.
  EXPECT_EQ(listGlyphs(fixture("kubik.otf"), 0, 1, 1)->glyphs[0].name, "I");
  EXPECT_EQ(listGlyphs(fixture("simge.ttf"), 0, 1, 1)->glyphs[0],
            (GlyphEntry{1, "uniF021", {0xF021}, {"<private use area-F021>"}}));
  // Past the end: none, with the count.
  EXPECT_TRUE(listGlyphs(fixture("tam.ttf"), 0, 22, 10)->glyphs.empty());
  EXPECT_EQ(listGlyphs(fixture("tam.ttf"), 0, 0, 5000)->glyphs.size(), 22u);
  EXPECT_FALSE(listGlyphs(fixture("font-degil.ttf"), 0, 0, 10));
}

}  // namespace
}  // namespace glifora::platform
