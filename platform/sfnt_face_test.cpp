// Faces taken out of a collection are whole fonts: FreeType opens them and
// finds the same names, glyphs and outlines as in the collection's face, and
// the file's directory and checksums are those of a well-formed sfnt.
#include "platform/sfnt_face.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/font_file.hpp"

namespace glifora::platform {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing fixture shows up as failed
// expectations in the tests.
std::string readFile(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The tests below count on this fixture holding exactly four faces.
std::string collection() {
  return readFile(fs::path(GLIFORA_TESTDATA) / "fonts" / "koleksiyon.ttc");
}

// A separate reader, as the one in sfnt_face.cpp is local to that file. It checks no range, so at
// + 4 must not pass the end.
std::uint32_t u32(std::string_view b, std::size_t at) {
  return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

// Pads the last word by resizing a copy, so 5 bytes are summed as two words. This is written apart
// from the code under test, so that a mistake in its checksum is not repeated here.
std::uint32_t sum(std::string_view b) {
  std::uint32_t s = 0;
  for (std::size_t i = 0; i < b.size(); i += 4) {
    std::string word(b.substr(i, 4));
    word.resize(4, '\0');
    s += u32(word, 0);
  }
  return s;
}

// The faces FreeType finds in the bytes, read from a temporary file.
std::vector<FontFace> open(const std::string& bytes) {
  // mkstemp replaces the X's in this string, so afterwards pattern holds the real path used for
  // opening and removing.
  std::string pattern = (fs::temp_directory_path() / "glifora-sfnt-XXXXXX").string();
  int fd = ::mkstemp(pattern.data());
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
  auto faces = FontFace::openAll(pattern, 1000);
  // The tests go on using the returned faces after the file is gone, so FontFace must not need the
  // path again.
  fs::remove(pattern);
  return faces;
}

TEST(CollectionFace, EachFaceStandsAloneWithTheSameNamesAndGlyphs) {
  const std::string ttc = collection();
  std::vector<FontFace> originals = open(ttc);
  // An assertion rather than an expectation, because the loop below indexes names and faces by the
  // same i.
  ASSERT_EQ(originals.size(), 4u);
  std::vector<std::string> names = collectionPostScriptNames(ttc);
  ASSERT_EQ(names.size(), originals.size());

  for (std::size_t i = 0; i < originals.size(); ++i) {
    SCOPED_TRACE(i);
    const FontFace& original = originals[i];
    EXPECT_EQ(names[i], original.postScriptName()) << "the name FreeType reports";

    auto font = collectionFace(ttc, i);
    ASSERT_TRUE(font);
    // Rules out a result that merely hands back the whole collection.
    EXPECT_LT(font->size(), ttc.size());
    std::vector<FontFace> alone = open(*font);
    ASSERT_EQ(alone.size(), 1u);
    const FontFace& face = alone.front();
    EXPECT_EQ(face.familyName(), original.familyName());
    EXPECT_EQ(face.styleName(), original.styleName());
    EXPECT_EQ(face.fullName(), original.fullName());
    EXPECT_EQ(face.postScriptName(), original.postScriptName());
    EXPECT_EQ(face.isItalic(), original.isItalic());
    EXPECT_EQ(face.table(tableTag('O', 'S', '/', '2')), original.table(tableTag('O', 'S', '/', '2')));
    // Mixes basic Latin, Turkish letters and the euro sign. Tables are copied unchanged, so a
    // character must map to the same glyph number in both faces, not just to a similar shape.
    for (char32_t c : U"AaHxğışçöüİ€") {
      std::uint32_t glyph = original.glyphIndex(c);
      EXPECT_EQ(face.glyphIndex(c), glyph) << std::uint32_t(c);
      auto a = original.glyphOutline(glyph), b = face.glyphOutline(glyph);
      ASSERT_EQ(a.has_value(), b.has_value());
      // Neither face has an outline for this glyph, so there is nothing more to compare.
      if (!a) continue;
      EXPECT_EQ(a->elementCount, b->elementCount);
      EXPECT_DOUBLE_EQ(a->bounds.minX, b->bounds.minX);
      EXPECT_DOUBLE_EQ(a->bounds.maxY, b->bounds.maxY);
    }

    // A well-formed directory: tables sorted, 4-byte aligned, checksums
    // right, and the whole file sums to the magic number through 'head'.
    std::size_t count = std::uint8_t((*font)[4]) << 8 | std::uint8_t((*font)[5]);
    // Starting at 0 and requiring each tag to be strictly greater checks the order and also that
    // no tag appears twice.
    std::uint32_t previous = 0;
    for (std::size_t t = 0; t < count; ++t) {
      std::size_t r = 12 + 16 * t;
      std::uint32_t tag = u32(*font, r), offset = u32(*font, r + 8), length = u32(*font, r + 12);
      EXPECT_GT(tag, previous);
      previous = tag;
      EXPECT_EQ(offset % 4, 0u);
      std::string table = font->substr(offset, length);
      // The directory's checksum was computed with the adjustment at 0, while the finished file
      // holds the real value, so bytes 8 to 11 are cleared before summing.
      if (tag == tableTag('h', 'e', 'a', 'd')) table.replace(8, 4, 4, '\0');
      EXPECT_EQ(u32(*font, r + 4), sum(table));
    }
    // Here the adjustment stays in place: it is what brings the sum of the whole file to this
    // number.
    EXPECT_EQ(sum(*font), 0xB1B0AFBAu);
  }
}

TEST(CollectionFace, ChosenByItsPostScriptName) {
  const std::string ttc = collection();
  std::vector<std::string> names = collectionPostScriptNames(ttc);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(collectionFaceNamed(ttc, names[2]), collectionFace(ttc, 2));
  EXPECT_EQ(collectionFaceNamed(ttc, "Yok-Regular"), std::nullopt);

  // The same face listed twice: the name no longer picks one.
  std::string twice = ttc;
  // Bytes 8 to 11 hold the face count, now 2. The next line copies the first face's offset, at 12,
  // over the second's, at 16; the remaining offsets are no longer read.
  twice.replace(8, 4, std::string("\0\0\0\2", 4));
  twice.replace(16, 4, twice.substr(12, 4));
  EXPECT_EQ(collectionPostScriptNames(twice), (std::vector<std::string>{names[0], names[0]}));
  EXPECT_EQ(collectionFaceNamed(twice, names[0]), std::nullopt);
}

TEST(CollectionFace, WhatIsNotAWholeCollectionGivesNothing) {
  const std::string ttc = collection();
  std::string tableOutside = ttc;
  // The first face's directory starts here. Its first table record follows the 12-byte header, and
  // the table's offset is 8 bytes into that record, hence face0 + 12 + 8.
  std::size_t face0 = u32(ttc, 12);
  tableOutside.replace(face0 + 12 + 8, 4, std::string("\x7f\xff\xff\xf0", 4));
  std::string faceOutside = ttc;
  faceOutside.replace(12, 4, std::string("\x7f\xff\xff\xf0", 4));
  std::string manyFaces = ttc;
  // A count of 0xFFFFFFFF must be refused by the range check before any memory is set aside for
  // that many offsets.
  manyFaces.replace(8, 4, std::string("\xff\xff\xff\xff", 4));

  // The cuts each stop at a different check: 10 bytes is short of the 12-byte header, 20 leaves
  // two of the four face offsets, and face0 + 20 leaves the face's header but only 8 bytes of its
  // first 16-byte record.
  const std::pair<const char*, std::string> cases[] = {
      {"a plain font", readFile(fs::path(GLIFORA_TESTDATA) / "fonts" / "tam.ttf")},
      {"empty", ""},
      {"header cut", ttc.substr(0, 10)},
      {"face offsets cut", ttc.substr(0, 20)},
      {"directory cut", ttc.substr(0, face0 + 20)},
      {"a table past the end", tableOutside},
      {"a face past the end", faceOutside},
      {"more faces than offsets", manyFaces},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(collectionFace(bytes, 0), std::nullopt);
  }
  EXPECT_TRUE(collectionPostScriptNames(cases[0].second).empty());
  // Four faces have indexes 0 to 3, so 4 is the first one refused.
  EXPECT_EQ(collectionFace(ttc, 4), std::nullopt) << "index out of range";
  // The other faces of a collection with one broken face are still served.
  EXPECT_TRUE(collectionFace(tableOutside, 1));
}

}  // namespace
}  // namespace glifora::platform
