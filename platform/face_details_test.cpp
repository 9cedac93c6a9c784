/*
 * Checks readFaceDetails against fixture fonts with known contents, against an installed system
 * font, and with inputs that must give nothing. The fixture cases compare whole records first and
 * go field by field only after a mismatch. The PrintTo overloads give GoogleTest the text for
 * those failures; they stand outside the unnamed namespace, in that of the types they print,
 * because that is where GoogleTest's lookup finds them.
 */
#include "platform/face_details.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/test_fonts.hpp"

namespace glifora::platform {

// Readable failures.
void PrintTo(const CharacterCount& c, std::ostream* out) {
  *out << "{" << c.code << " " << c.name << " " << c.count << "}";
}
// The Bold instance prints as {Bold wght=700}, with coordinates in stored order, since order
// counts in the comparison.
void PrintTo(const FaceInstance& i, std::ostream* out) {
  *out << "{" << i.name;
  for (const auto& [tag, value] : i.coordinates) *out << " " << tag << "=" << value;
  *out << "}";
}
// The numbers are minimum, default and maximum, as in {wght Weight 300 400 700}.
void PrintTo(const FaceAxis& a, std::ostream* out) {
  *out << "{" << a.tag << " " << a.name << " " << a.minimum << " " << a.defaultValue << " " << a.maximum << "}";
}

namespace {

namespace fs = std::filesystem;

// Only builds the path and does not check that the file exists, so it also serves for names that
// must fail.
std::string fixture(const std::string& name) {
  return (fs::path(GLIFORA_TESTDATA) / "fonts" / name).string();
}

// Every field of the details, one fixture a case: a TrueType face with every
// record and layout features, a CFF face, a face of a collection, a named
// instance, a font without a single name record, a symbol font whose only
// cmap is a Windows Symbol one, and a bitmap font.
TEST(FaceDetails, EveryFieldOfEachKindOfFont) {
  // Each character counts once by script and once by block, so 8 Latin and 1 Common must match 9
  // in Basic Latin.
  const std::vector<CharacterCount> latin9 = {{"Latn", "Latin", 8}, {"Zyyy", "Common", 1}};
  const std::vector<CharacterCount> basicLatin9 = {{"", "Basic Latin", 9}};
  // In the font's own order, which gives Bold instance number 3.
  const std::vector<FaceInstance> weights = {{"Light", {{"wght", 300}}},
                                             {"Regular", {{"wght", 400}}},
                                             {"Bold", {{"wght", 700}}}};
  struct Case {
    std::string file;
    long index;
    // A field left out of a case is still compared, at its default: empty text, zero or an empty
    // list. No case names languages, so every fixture must yield none.
    FaceDetails expected;
  };
  // The initialisers must follow the order in which FaceDetails declares its fields. For the
  // collection, index 2 comes back as collectionIndex 2, and its 20 + 1 characters by script equal
  // 9 + 6 + 6 by block. For the variable font, 3 << 16 means face 0 with its third instance, so
  // the style is "Bold" and there is no collectionIndex.
  const Case cases[] = {
      {"bilgi.ttf", 0,
       {.family = "Glifora Bilgi Orta", .style = "Regular", .typographicFamily = "Glifora Bilgi",
        .typographicStyle = "Orta", .version = "Version 1.234", .designer = "Ada Tasarımcı",
        .designerUrl = "https://glifora.example/ada", .manufacturer = "Glifora Dökümhanesi",
        .vendorId = "GLFR", .copyright = "Copyright 2026 Glifora", .licence = "CC0 1.0 Universal",
        .licenceUrl = "https://creativecommons.org/publicdomain/zero/1.0/",
        .description = "Ayrıntı panelinin sınama fontu.", .format = "TrueType", .glyphCount = 10,
        .unitsPerEm = 1000, .scripts = latin9, .blocks = basicLatin9,
        .features = {"kern", "liga", "ss01"}}},
      {"kubik.otf", 0,
       {.family = "Glifora Kubik", .style = "Regular", .vendorId = "GLFR", .format = "CFF",
        .glyphCount = 5, .unitsPerEm = 1000, .scripts = {{"Latn", "Latin", 3}, {"Zyyy", "Common", 1}},
        .blocks = {{"", "Basic Latin", 4}}}},
      {"koleksiyon.ttc", 2,
       {.family = "Glifora Koleksiyon", .style = "Italic", .vendorId = "GLFR", .format = "TrueType",
        .collectionIndex = 2, .glyphCount = 22, .unitsPerEm = 1000,
        .scripts = {{"Latn", "Latin", 20}, {"Zyyy", "Common", 1}},
        .blocks = {{"", "Basic Latin", 9}, {"", "Latin 1 Supplement", 6}, {"", "Latin Extended A", 6}}}},
      {"degisken.ttf", 3 << 16,
       {.family = "Glifora Degisken", .style = "Bold", .vendorId = "GLFR", .format = "TrueType",
        .variable = true, .glyphCount = 10, .unitsPerEm = 1000, .scripts = latin9,
        .blocks = basicLatin9, .axes = {{"wght", "Weight", 300, 400, 700}}, .instances = weights}},
      {"adsiz.ttf", 0,
       {.vendorId = "GLFR", .format = "TrueType", .glyphCount = 10, .unitsPerEm = 1000,
        .scripts = latin9, .blocks = basicLatin9}},
      {"simge.ttf", 0,
       {.family = "Glifora Simge", .style = "Regular", .vendorId = "GLFR", .format = "TrueType",
        .glyphCount = 11, .unitsPerEm = 1000, .scripts = {{"Zzzz", "Unknown", 10}},
        .blocks = {{"", "Private Use Area", 10}}}},
      {"bitmap.bdf", 0,
       {.family = "Glifora Bitmap", .style = "Regular", .format = "bitmap", .glyphCount = 2}},
  };
  for (const Case& c : cases) {
    const std::optional<FaceDetails> details = readFaceDetails(fixture(c.file), c.index);
    // Must be an ASSERT, as the record is dereferenced below; a failure here ends the test and
    // leaves the later cases unrun.
    ASSERT_TRUE(details) << c.file;
    FaceDetails expected = c.expected;
    // Taken from the file on disk, so a rebuilt fixture needs no new size in the table.
    expected.fileSize = std::int64_t(fs::file_size(fixture(c.file)));
    // This comparison covers every field, but the checks below do the reporting. A field added to
    // FaceDetails needs its own check there, or a mismatch in it alone would go unreported.
    if (*details == expected) continue;
    // Field by field, for a readable failure.
    const FaceDetails& d = *details;
    const std::pair<std::string, std::string> texts[] = {
        {d.family, expected.family}, {d.style, expected.style},
        {d.typographicFamily, expected.typographicFamily}, {d.typographicStyle, expected.typographicStyle},
        {d.version, expected.version}, {d.designer, expected.designer},
        {d.designerUrl, expected.designerUrl}, {d.manufacturer, expected.manufacturer},
        {d.vendorId, expected.vendorId}, {d.copyright, expected.copyright},
        {d.licence, expected.licence}, {d.licenceUrl, expected.licenceUrl},
        {d.description, expected.description}, {d.format, expected.format}};
    // EXPECT carries on after a failure, so one run shows all the fields that differ.
    for (const auto& [got, want] : texts) EXPECT_EQ(got, want) << c.file;
    EXPECT_EQ(d.collectionIndex, expected.collectionIndex) << c.file;
    EXPECT_EQ(d.variable, expected.variable) << c.file;
    EXPECT_EQ(d.fileSize, expected.fileSize) << c.file;
    EXPECT_EQ(d.glyphCount, expected.glyphCount) << c.file;
    EXPECT_EQ(d.unitsPerEm, expected.unitsPerEm) << c.file;
    EXPECT_EQ(d.scripts, expected.scripts) << c.file;
    EXPECT_EQ(d.blocks, expected.blocks) << c.file;
    EXPECT_EQ(d.languages, expected.languages) << c.file;
    EXPECT_EQ(d.features, expected.features) << c.file;
    EXPECT_EQ(d.axes, expected.axes) << c.file;
    EXPECT_EQ(d.instances, expected.instances) << c.file;
  }
}

TEST(FaceDetails, LanguagesAsFontconfigFindsThem) {
  const fs::path dejavu = systemFontFile("DejaVu Sans", "Book");
  // The outcome depends on the machine's fonts, so a missing font skips the test instead of
  // failing it.
  if (dejavu.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  const std::optional<FaceDetails> details = readFaceDetails(dejavu.string(), 0);
  ASSERT_TRUE(details);
  for (const char* lang : {"en", "tr", "ru", "el"}) {
    // The binary search needs the sorted order that readFaceDetails gives the tags.
    EXPECT_TRUE(std::binary_search(details->languages.begin(), details->languages.end(), lang)) << lang;
  }
  EXPECT_FALSE(details->features.empty());
  const auto latin = std::find_if(details->scripts.begin(), details->scripts.end(),
                                  [](const CharacterCount& c) { return c.code == "Latn"; });
  // Guards the dereference on the next line when no Latin entry is found.
  ASSERT_NE(latin, details->scripts.end());
  // A lower bound, not an exact count, leaves room for differing releases of the font.
  EXPECT_GT(latin->count, 500);
}

// Each pair must give an empty result without throwing. The index 1 asks tam.ttf for a face it
// does not have, -1 is refused before the file is opened, and 4 lies past the end of the
// collection whose index 2 is read above.
TEST(FaceDetails, NoFaceNoDetails) {
  for (const auto& [file, index] : std::vector<std::pair<std::string, long>>{
           {fixture("font-degil.ttf"), 0}, {fixture("kesik.ttf"), 0}, {fixture("tam.ttf"), 1},
           {fixture("tam.ttf"), -1}, {fixture("yok.ttf"), 0}, {fixture("koleksiyon.ttc"), 4}}) {
    EXPECT_FALSE(readFaceDetails(file, index)) << file << " " << index;
  }
}

}  // namespace
}  // namespace glifora::platform
