#include "platform/font_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/test_fonts.hpp"
#include "platform/test_mounts.hpp"

namespace glifora::platform {
namespace {

namespace fs = std::filesystem;

std::string fixture(const std::string& name) {
  return (fs::path(GLIFORA_TESTDATA) / "fonts" / name).string();
}

FontFace openOne(const std::string& path, double size = 1000) {
  auto faces = FontFace::openAll(path, size);
  EXPECT_EQ(faces.size(), 1u) << path;
  if (faces.empty()) throw std::runtime_error("no face in " + path);
  return faces.front();
}

Outline outlineOf(const FontFace& face, char32_t c) {
  std::uint32_t glyph = face.glyphIndex(c);
  EXPECT_NE(glyph, 0u);
  auto outline = face.glyphOutline(glyph);
  EXPECT_TRUE(outline.has_value());
  return outline.value_or(Outline{});
}

void expectBounds(const Rect& r, double minX, double minY, double maxX, double maxY) {
  EXPECT_DOUBLE_EQ(r.minX, minX);
  EXPECT_DOUBLE_EQ(r.minY, minY);
  EXPECT_DOUBLE_EQ(r.maxX, maxX);
  EXPECT_DOUBLE_EQ(r.maxY, maxY);
}

constexpr std::uint32_t kOs2 = tableTag('O', 'S', '/', '2');

TEST(FontFile, UnreadableFilesHaveNoFaces) {
  for (const std::string& path : {fixture("font-degil.ttf"), fixture("kesik.ttf"),
                                  fixture("yok-boyle-bir-dosya.ttf"), fixture(""), std::string()}) {
    EXPECT_TRUE(FontFace::openAll(path, 1000).empty()) << path;
  }
}

TEST(FontFile, LargeFilesAreReadAndPipesNeverOpened) {
  std::string pattern = (fs::temp_directory_path() / "glifora-font-file-XXXXXX").string();
  const fs::path folder = ::mkdtemp(pattern.data());
  // Past the size read whole; sparse, so it costs no disk.
  const fs::path large = folder / "large.ttf";
  fs::copy_file(fixture("tam.ttf"), large);
  fs::resize_file(large, 65 << 20);
  {
    TestFifo pipe(folder / "pipe.ttf");
    ASSERT_TRUE(pipe.made());
    EXPECT_TRUE(FontFace::openAll(pipe.path().string(), 1000).empty());
    EXPECT_FALSE(pipe.openedForReading());
    EXPECT_EQ(openOne(large.string()).postScriptName(), "GliforaTam-Regular");
  }
  fs::remove_all(folder);
}

TEST(FontFile, CollectionFacesComeInFileOrder) {
  auto faces = FontFace::openAll(fixture("koleksiyon.ttc"), 1000);
  ASSERT_EQ(faces.size(), 4u);
  const char* styles[] = {"Regular", "Bold", "Italic", "Bold Italic"};
  const char* postScript[] = {"GliforaKoleksiyon-Regular", "GliforaKoleksiyon-Bold",
                              "GliforaKoleksiyon-Italic", "GliforaKoleksiyon-BoldItalic"};
  for (std::size_t i = 0; i < faces.size(); ++i) {
    EXPECT_EQ(faces[i].familyName(), "Glifora Koleksiyon");
    EXPECT_EQ(faces[i].styleName(), styles[i]);
    EXPECT_EQ(faces[i].postScriptName(), postScript[i]);
    EXPECT_EQ(faces[i].isItalic(), i >= 2);
    EXPECT_DOUBLE_EQ(faces[i].slantAngle(), i >= 2 ? -10.0 : 0.0);
  }
  EXPECT_EQ(faces[3].fullName(), "Glifora Koleksiyon Bold Italic");
}

TEST(FontFile, NamedInstancesAreFacesOfTheirOwn) {
  auto faces = FontFace::openAll(fixture("degisken.ttf"), 1000);
  ASSERT_EQ(faces.size(), 3u);
  const char* styles[] = {"Light", "Regular", "Bold"};
  const double stemRight[] = {140, 180, 240};  // the weight axis moves the stem's right side
  for (std::size_t i = 0; i < faces.size(); ++i) {
    // The PostScript name first: asking FreeType for it used to wipe the family name.
    EXPECT_EQ(faces[i].postScriptName(), std::string("GliforaDegisken-") + styles[i]);
    EXPECT_EQ(faces[i].familyName(), "Glifora Degisken");
    EXPECT_EQ(faces[i].styleName(), styles[i]);
    EXPECT_EQ(faces[i].fullName(), std::string("Glifora Degisken ") + styles[i]);
    expectBounds(outlineOf(faces[i], U'I').bounds, 80, 0, stemRight[i], 700);
  }
}

TEST(FontFile, FaceNamesGiveEachFaceItsIndex) {
  struct Case {
    const char* file;
    std::vector<FaceName> faces;
  };
  const Case cases[] = {
      // Named instances carry their number in the upper 16 bits.
      {"degisken.ttf",
       {{1 << 16, "GliforaDegisken-Light"},
        {2 << 16, "GliforaDegisken-Regular"},
        {3 << 16, "GliforaDegisken-Bold"}}},
      {"koleksiyon.ttc",
       {{0, "GliforaKoleksiyon-Regular"},
        {1, "GliforaKoleksiyon-Bold"},
        {2, "GliforaKoleksiyon-Italic"},
        {3, "GliforaKoleksiyon-BoldItalic"}}},
      {"font-degil.ttf", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<FaceName> faces = facePostScriptNames(fixture(c.file));
    ASSERT_EQ(faces.size(), c.faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i) {
      EXPECT_EQ(faces[i].index, c.faces[i].index);
      EXPECT_EQ(faces[i].postScriptName, c.faces[i].postScriptName);
    }
  }
}

TEST(FontFile, NameRecordsArePickedByPlatformAndLanguage) {
  // Typographic family in US English beside a Turkish one, with a character
  // outside the BMP; the style's only record is Turkish; the full name only
  // exists as Mac Roman.
  FontFace face = openOne(fixture("adlar.ttf"));
  EXPECT_EQ(face.familyName(), "Glifora Çeşit 𝔸");
  EXPECT_EQ(face.styleName(), "Kalın İtalik");
  EXPECT_EQ(face.fullName(), "Glifora Café Mac");
  EXPECT_EQ(face.postScriptName(), "GliforaAdlar-Bold");
  // The typographic records alone; a font with only the legacy ones has none.
  EXPECT_EQ(face.typographicFamily(), "Glifora Çeşit 𝔸");
  EXPECT_EQ(face.typographicStyle(), "Kalın İtalik");
  EXPECT_EQ(openOne(fixture("tam.ttf")).typographicFamily(), "");
  EXPECT_EQ(openOne(fixture("tam.ttf")).typographicStyle(), "");
  EXPECT_FALSE(face.isNamedInstance());
  for (const FontFace& instance : FontFace::openAll(fixture("degisken.ttf"), 1000)) {
    EXPECT_TRUE(instance.isNamedInstance());
  }
}

TEST(FontFile, MissingNamesAreEmpty) {
  FontFace face = openOne(fixture("Deneme Yazı.otf"));
  EXPECT_EQ(face.familyName(), "");
  EXPECT_EQ(face.styleName(), "");
  EXPECT_EQ(face.fullName(), "");
  EXPECT_EQ(face.postScriptName(), "DenemeYazi");
}

TEST(FontFile, TraitsAndMetrics) {
  struct Case {
    const char* file;
    bool fixed, italic;
    double xHeight, capHeight, slant;
  };
  const Case cases[] = {
      {"tam.ttf", false, false, 500, 700, 0},
      // OS/2 says 400 and 720 where the outlines of x and H reach 500 and 700.
      {"mono-italik.ttf", true, true, 400, 720, -12},
      {"serif-italik.ttf", false, true, 500, 700, -8.5},
      // Without a usable OS/2 the tops of x and H stand in.
      {"ozellik-os2-yok.ttf", false, false, 500, 700, 0},
      {"os2-41.ttf", false, false, 500, 700, 0},
      // A version-4 OS/2 stating 0 for both: that is the value, though "x"
      // and "H" are there to measure.
      {"ozellik-cap-0.ttf", false, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    FontFace face = openOne(fixture(c.file));
    EXPECT_EQ(face.isFixedWidth(), c.fixed);
    EXPECT_EQ(face.isItalic(), c.italic);
    EXPECT_DOUBLE_EQ(face.xHeight(), c.xHeight);
    EXPECT_DOUBLE_EQ(face.capHeight(), c.capHeight);
    EXPECT_DOUBLE_EQ(face.slantAngle(), c.slant);
  }
  // At another size every length scales with it.
  FontFace doubled = openOne(fixture("mono-italik.ttf"), 2000);
  EXPECT_DOUBLE_EQ(doubled.xHeight(), 800);
  EXPECT_DOUBLE_EQ(doubled.capHeight(), 1440);
}

TEST(FontFile, RawTablesKeepTheirLength) {
  auto short41 = openOne(fixture("os2-41.ttf")).table(kOs2);
  auto short42 = openOne(fixture("os2-42.ttf")).table(kOs2);
  ASSERT_EQ(short41.size(), 41u);
  ASSERT_EQ(short42.size(), 42u);
  EXPECT_EQ(short42[30], 12);  // family class: symbolic
  EXPECT_EQ(short42[32], 2);   // PANOSE family type
  EXPECT_EQ(short42[33], 11);  // PANOSE serif style
  EXPECT_EQ(openOne(fixture("tam.ttf")).table(kOs2).size(), 96u);
  EXPECT_TRUE(openOne(fixture("ozellik-os2-yok.ttf")).table(kOs2).empty());
  EXPECT_TRUE(openOne(fixture("tam.ttf")).table(tableTag('Z', 'Z', 'Z', 'Z')).empty());
}

TEST(FontFile, GlyphLookupAndEmptyGlyphs) {
  FontFace face = openOne(fixture("bos-s.ttf"));
  // "ş" is mapped to a glyph without contours, "Ş" to glyph 0.
  std::uint32_t s = face.glyphIndex(U'ş');
  ASSERT_NE(s, 0u);
  auto empty = face.glyphOutline(s);
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  EXPECT_TRUE(empty->contours.empty());
  EXPECT_EQ(face.glyphIndex(U'Ş'), 0u);
  EXPECT_EQ(face.glyphIndex(U'ж'), 0u);
  EXPECT_FALSE(face.glyphOutline(60000).has_value());
  EXPECT_FALSE(outlineOf(face, U'ç').empty());

  // The advance alone is the one the path comes with, empty glyph included.
  for (std::uint32_t g : {s, face.glyphIndex(U'ç')}) {
    auto path = face.glyphPath(g);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(face.glyphAdvance(g), path->advance);
  }
  EXPECT_FALSE(face.glyphAdvance(60000).has_value());
}

// The characters of the Unicode cmap; a symbol font's of its Symbol cmap,
// which glyph lookup by Unicode does not see.
TEST(FontFile, MappedCharacters) {
  EXPECT_EQ(openOne(fixture("kubik.otf")).characters(), (std::vector<char32_t>{U' ', U'I', U'O', U'o'}));
  // "Ş" maps to glyph 0 and so is not among them.
  const std::vector<char32_t> bosS = openOne(fixture("bos-s.ttf")).characters();
  EXPECT_EQ(std::count(bosS.begin(), bosS.end(), U'Ş'), 0);
  EXPECT_EQ(std::count(bosS.begin(), bosS.end(), U'ş'), 1);
  FontFace symbol = openOne(fixture("simge.ttf"));
  std::vector<char32_t> marks;
  for (char32_t c = 0xF021; c <= 0xF02A; ++c) marks.push_back(c);
  EXPECT_EQ(symbol.characters(), marks);
  EXPECT_EQ(symbol.glyphIndex(0xF021), 0u);
  EXPECT_TRUE(openOne(fixture("bitmap.bdf")).characters().size() <= 1);
}

TEST(FontFile, OutlinesOfLinesQuadraticsAndCubics) {
  FontFace quadratic = openOne(fixture("tam.ttf"));
  // A rectangle: move, three lines, close (the line back to the start is the close).
  Outline stem = outlineOf(quadratic, U'I');
  EXPECT_EQ(stem.elementCount, 5);
  expectBounds(stem.bounds, 80, 0, 180, 700);
  // Two crossing bars, one contour each.
  EXPECT_EQ(outlineOf(quadratic, U'x').elementCount, 10);

  // Ring of two contours of eight conics each, no on-curve points. The
  // bounds are the curves' own, well inside the control points (31..529).
  Outline ring = outlineOf(quadratic, U'o');
  EXPECT_EQ(ring.elementCount, 20);
  expectBounds(ring.bounds, 49.25, -10.5, 510.75, 510.5);
  EXPECT_TRUE(ring.contains({90, 250}));    // left side of the bowl
  EXPECT_FALSE(ring.contains({280, 250}));  // the counter
  EXPECT_FALSE(ring.contains({600, 250}));
  // The flattened curve stays within a fraction of a unit of the true one,
  // whose rightmost point is (510.75, 250).
  EXPECT_TRUE(ring.contains({510.45, 250}));
  EXPECT_FALSE(ring.contains({511.05, 250}));

  FontFace cubic = openOne(fixture("kubik.otf"));
  Outline cubicRing = outlineOf(cubic, U'o');
  EXPECT_EQ(cubicRing.elementCount, 12);  // per contour: move, four cubics, close
  expectBounds(cubicRing.bounds, 50, -10, 510, 510);
  EXPECT_TRUE(cubicRing.contains({60, 250}));
  EXPECT_FALSE(cubicRing.contains({280, 250}));

  // Size 2000 doubles every coordinate.
  expectBounds(outlineOf(openOne(fixture("tam.ttf"), 2000), U'o').bounds, 98.5, -21, 1021.5, 1021);
}

TEST(FontFile, FacesMayBeUsedAndDestroyedOnOtherThreads) {
  // Producers open files while a consumer uses and destroys what they made,
  // so faces die on another thread while their library makes new ones.
  const std::vector<std::string> files = {fixture("koleksiyon.ttc"), fixture("degisken.ttf"),
                                          fixture("tam.ttf"), fixture("kubik.otf")};
  std::mutex mutex;
  std::vector<FontFace> handedOver;
  std::atomic<int> producing{4};
  std::atomic<int> consumed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < 25; ++round) {
        for (const auto& file : files) {
          auto faces = FontFace::openAll(file, 1000);
          std::lock_guard lock(mutex);
          handedOver.insert(handedOver.end(), faces.begin(), faces.end());
        }
      }
      --producing;
    });
  }
  std::thread consumer([&] {
    for (bool last = false; !last;) {
      last = producing == 0;
      std::vector<FontFace> batch;
      {
        std::lock_guard lock(mutex);
        batch.swap(handedOver);
      }
      for (const FontFace& face : batch) {
        if (face.familyName().empty() || !face.glyphOutline(face.glyphIndex(U'o'))) {
          ADD_FAILURE() << face.postScriptName();
        }
      }
      consumed += static_cast<int>(batch.size());
    }
  });
  for (auto& thread : threads) thread.join();
  consumer.join();
  EXPECT_EQ(consumed, 4 * 25 * 9);
}

TEST(FontFile, SystemTrueTypeAndCffFonts) {
  std::string mono = systemFontFile("DejaVu Sans Mono", "Book");
  std::string cff = systemFontFile("Nimbus Sans", "Italic:fontformat=CFF");
  if (mono.empty() || cff.empty()) GTEST_SKIP() << "fonts-dejavu-core or fonts-urw-base35 missing";

  FontFace dejavu = openOne(mono);
  EXPECT_EQ(dejavu.familyName(), "DejaVu Sans Mono");
  EXPECT_EQ(dejavu.postScriptName(), "DejaVuSansMono");
  EXPECT_TRUE(dejavu.isFixedWidth());
  // 2048 units per em: the OS/2 table is version 1, so the x-height is the
  // top of "x", 1120 units.
  EXPECT_DOUBLE_EQ(dejavu.xHeight(), 1120 * 1000.0 / 2048);

  FontFace nimbus = openOne(cff);
  EXPECT_EQ(nimbus.familyName(), "Nimbus Sans");
  EXPECT_EQ(nimbus.styleName(), "Italic");
  EXPECT_EQ(nimbus.postScriptName(), "NimbusSans-Italic");
  EXPECT_TRUE(nimbus.isItalic());
  EXPECT_FALSE(nimbus.isFixedWidth());
  EXPECT_DOUBLE_EQ(nimbus.slantAngle(), -12);
  Outline o = outlineOf(nimbus, U'o');
  EXPECT_EQ(o.contours.size(), 2u);
  EXPECT_GT(o.bounds.height(), 400);
  EXPECT_LT(o.bounds.height(), 600);
  EXPECT_FALSE(o.contains({o.bounds.midX(), o.bounds.midY()}));
}

TEST(FontFile, NonSfntFontsDoNotCrash) {
  // A Type 1 font and a bitmap-only font: not ours to index, but harmless.
  std::string bitmap = fixture("bitmap.bdf");
  for (const std::string& path :
       {systemFontFile("Nimbus Sans", "Regular:fontformat=Type 1").string(), bitmap}) {
    if (path.empty()) continue;
    auto faces = FontFace::openAll(path, 1000);
    EXPECT_EQ(faces.size(), 1u) << path;
    for (const FontFace& face : faces) {
      EXPECT_FALSE(face.familyName().empty());
      face.styleName();
      face.fullName();
      face.postScriptName();
      face.isItalic();
      face.xHeight();
      face.capHeight();
      face.slantAngle();
      EXPECT_TRUE(face.table(kOs2).empty());
      std::uint32_t glyph = face.glyphIndex(U'A');
      if (path == bitmap) {
        EXPECT_FALSE(face.glyphOutline(glyph).has_value());
      }
    }
  }
}

}  // namespace
}  // namespace glifora::platform
