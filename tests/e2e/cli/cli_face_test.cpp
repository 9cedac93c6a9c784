// What one face holds, through the command line: its details as text and as
// the JSON object the window's details panel gets, and clear failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/cli/cli_runner.hpp"

namespace glifora::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The closing slash lets a file name be appended directly.
const std::string kFonts = std::string(GLIFORA_TESTDATA) + "/fonts/";

// A scanned library of the fixtures; the ids by PostScript name.
class CliFace : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path library = home_.root() / "Fonts";
    fs::create_directories(library);
    for (const char* file : {"bilgi.ttf", "koleksiyon.ttc", "degisken.ttf", "adsiz.ttf"}) {
      // The tests work on copies, so one of them can delete a font from the library without
      // touching the fixtures.
      fs::copy_file(kFonts + file, library / file);
    }
    ASSERT_EQ(home_.run({"folders", "add", library.string()}).status, 0);
    ASSERT_EQ(home_.run({"scan"}).status, 0);
    for (const json& face : json::parse(home_.run({"list", "--json"}).out)) {
      ids_[face["ps"].get<std::string>()] = face["id"];
      // The font without name records cannot be looked up by a known PostScript name, so its id is
      // found through its file name.
      if (fs::path(face["yol"].get<std::string>()).filename() == "adsiz.ttf") nameless_ = face["id"];
    }
    // Ids can be 0, so -1 stands for not found; this stops the test if the scan left that font
    // out.
    ASSERT_GE(nameless_, 0);
  }

  // Gives the id as a command-line argument. A PostScript name that was not scanned makes at()
  // throw, where operator[] would add a false id 0 and does not compile in a const method.
  std::string id(const std::string& ps) const { return std::to_string(ids_.at(ps)); }

  CliHome home_;
  std::map<std::string, std::int64_t> ids_;
  std::int64_t nameless_ = -1;
};

// The text with each run of spaces as one.
std::string squeezed(const std::string& text) {
  std::string out;
  for (char c : text) {
    // A space is dropped only when the last character kept is also a space, so "Style   Bold"
    // becomes "Style Bold" while line breaks stay. The empty check must come before back(), which
    // is undefined on an empty string.
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  }
  return out;
}

TEST_F(CliFace, InfoAsJsonIsThePanelsObject) {
  const CliResult r = home_.run({"info", id("GliforaBilgi-Orta"), "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json b = json::parse(r.out);
  EXPECT_EQ(b["id"], ids_.at("GliforaBilgi-Orta"));
  // The face goes by two pairs of names: "Orta" is part of the family in aile and stil, but is the
  // style in tipAile and tipStil. The checks keep the two pairs from being swapped.
  EXPECT_EQ(b["aile"], "Glifora Bilgi Orta");
  EXPECT_EQ(b["stil"], "Regular");
  EXPECT_EQ(b["tamAd"], "Glifora Bilgi Orta");
  EXPECT_EQ(b["ps"], "GliforaBilgi-Orta");
  EXPECT_EQ(b["tipAile"], "Glifora Bilgi");
  EXPECT_EQ(b["tipStil"], "Orta");
  EXPECT_EQ(b["surum"], "Version 1.234");
  EXPECT_EQ(b["tasarimci"], "Ada Tasarımcı");
  EXPECT_EQ(b["tasarimciAdres"], "https://glifora.example/ada");
  EXPECT_EQ(b["uretici"], "Glifora Dökümhanesi");
  EXPECT_EQ(b["satici"], "GLFR");
  EXPECT_EQ(b["telif"], "Copyright 2026 Glifora");
  EXPECT_EQ(b["lisans"], "CC0 1.0 Universal");
  EXPECT_EQ(b["lisansAdres"], "https://creativecommons.org/publicdomain/zero/1.0/");
  EXPECT_EQ(b["aciklama"], "Ayrıntı panelinin sınama fontu.");
  EXPECT_EQ(b["yol"], (home_.root() / "Fonts" / "bilgi.ttf").string());
  EXPECT_EQ(b["bicim"], "TrueType");
  // Outside a collection the key is left out, not set to null or 0. It is tested with contains
  // because b is const, and operator[] on a const object requires the key to exist.
  EXPECT_FALSE(b.contains("koleksiyonSirasi"));
  EXPECT_EQ(b["degisken"], false);
  EXPECT_EQ(b["boyut"], fs::file_size(kFonts + "bilgi.ttf"));
  EXPECT_EQ(b["glifSayisi"], 10);
  EXPECT_EQ(b["birimEm"], 1000);
  // The counts are of characters, not glyphs: the letters A, H, I, O, a, l, o and x make 8 Latin
  // and the space 1 Common, 9 in Basic Latin. The tenth glyph in glifSayisi is .notdef, which no
  // character maps to.
  EXPECT_EQ(b["yazilar"], json::parse(R"([{"kod":"Latn","ad":"Latin","sayi":8},
                                          {"kod":"Zyyy","ad":"Common","sayi":1}])"));
  EXPECT_EQ(b["bloklar"], json::parse(R"([{"ad":"Basic Latin","sayi":9}])"));
  // The fixture has none of the twelve special Turkish letters, so tr is "yok" and eksik lists
  // them in full. The collection's bold face below shows the opposite value, "tam".
  EXPECT_EQ(b["tr"], "yok");
  EXPECT_EQ(b["eksik"], "çÇğĞıİöÖşŞüÜ");
  EXPECT_EQ(b["diller"], json::array());
  EXPECT_EQ(b["ozellikler"], json::array({"kern", "liga", "ss01"}));
  EXPECT_EQ(b["eksenler"], json::array());
  EXPECT_EQ(b["ornekler"], json::array());

  // A face of a collection; a named instance with its axis; a font without
  // a single name record, titled by the file it is listed under.
  const json bold = json::parse(home_.run({"info", id("GliforaKoleksiyon-Bold"), "--json"}).out);
  EXPECT_EQ(bold["koleksiyonSirasi"], 1);
  EXPECT_EQ(bold["tr"], "tam");
  // A named instance is listed as a face of its own with its own id, yet its details still carry
  // the axes and the 3 instances of the whole font.
  const json light = json::parse(home_.run({"info", id("GliforaDegisken-Light"), "--json"}).out);
  EXPECT_EQ(light["stil"], "Light");
  EXPECT_EQ(light["degisken"], true);
  EXPECT_EQ(light["eksenler"][0]["etiket"], "wght");
  EXPECT_EQ(light["ornekler"].size(), 3u);
  const json nameless = json::parse(home_.run({"info", std::to_string(nameless_), "--json"}).out);
  EXPECT_EQ(nameless["aile"], "adsiz");
  EXPECT_EQ(nameless["stil"], "Regular");
  // Missing names are left out of the object, not sent as empty strings; only aile and stil are
  // filled in for such a font.
  for (const char* key : {"tamAd", "tipAile", "tipStil", "surum", "tasarimci", "uretici", "telif", "lisans",
                          "aciklama"}) {
    EXPECT_FALSE(nameless.contains(key)) << key;
  }
}

TEST_F(CliFace, InfoAsTextAndFailures) {
  const CliResult r = home_.run({"info", id("GliforaDegisken-Bold")});
  ASSERT_EQ(r.status, 0) << r.err;
  // The line breaks at both ends make each text match a whole line, and squeezed() removes the
  // column padding so that its width does not matter here.
  for (const char* line : {"\nStyle Bold\n", "\nFormat TrueType, variable\n",
                           "\nAxis wght Weight 300 to 700, default 400\n",
                           "\nInstance Light (wght=300)\n"}) {
    EXPECT_NE(squeezed(r.out).find(line), std::string::npos) << line << r.out;
  }
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  // Status 1 means a well-formed id that no face has, 2 a command line that is wrong in itself.
  // The empty message is found in any output, so the last case checks only the status.
  const Case cases[] = {
      {{"info", "999"}, 1, "no live face with id 999"},
      {{"info", "x"}, 2, "ID must be a face id"},
      {{"info"}, 2, ""},
  };
  for (const Case& c : cases) {
    const CliResult f = home_.run(c.arguments);
    EXPECT_EQ(f.status, c.status) << c.arguments.size();
    EXPECT_NE(f.err.find(c.message), std::string::npos) << f.err;
  }
  // The file goes away after the scan and no new scan follows, so the id is still known and the
  // failure comes from reading the font.
  fs::remove(home_.root() / "Fonts" / "bilgi.ttf");
  const CliResult gone = home_.run({"info", id("GliforaBilgi-Orta")});
  EXPECT_EQ(gone.status, 1);
  EXPECT_NE(gone.err.find("the font file cannot be read"), std::string::npos) << gone.err;
}

// The glyphs of a face as pictures: one file per glyph, named by id and
// glyph name, or one sheet of every glyph.
TEST_F(CliFace, GlyphsAsFilesOrOneSheet) {
  // The test does not create this folder; the program has to.
  const fs::path folder = home_.root() / "glifler";
  const CliResult files = home_.run({"glyphs", id("GliforaBilgi-Orta"), "--out", folder.string(), "--cell", "32"});
  ASSERT_EQ(files.status, 0) << files.err;
  EXPECT_EQ(files.out, "10 glyphs in " + folder.string() + "\n");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  // A directory is iterated in no fixed order. The ids are padded to five digits, so sorting by
  // name also sorts by glyph id.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"00000-.notdef.png", "00001-A.png", "00002-H.png", "00003-I.png",
                                             "00004-O.png", "00005-a.png", "00006-l.png", "00007-o.png",
                                             "00008-x.png", "00009-space.png"}));
  const fs::path sheet = home_.root() / "sayfa.png";
  const CliResult one = home_.run({"glyphs", id("GliforaKoleksiyon-Bold"), "--sheet", sheet.string()});
  ASSERT_EQ(one.status, 0) << one.err;
  std::ifstream png(sheet, std::ios::binary);
  // The first 24 bytes of a PNG are enough: 8 of signature, 4 of chunk length, 4 of the chunk type
  // IHDR, then width at 16 and height at 20.
  std::string header(24, '\0');
  png.read(header.data(), 24);
  ASSERT_TRUE(header.starts_with("\x89PNG"));
  // Reads a big-endian 32-bit number, as PNG stores them: the bytes 00 00 04 00 give 4 << 8 =
  // 1024. The cast through uint8_t is needed because char may be signed, and a byte from 0x80 up
  // would otherwise spread its sign over the higher bits.
  auto big = [&](std::size_t i) {
    return std::uint32_t(std::uint8_t(header[i])) << 24 | std::uint32_t(std::uint8_t(header[i + 1])) << 16 |
           std::uint32_t(std::uint8_t(header[i + 2])) << 8 | std::uint32_t(std::uint8_t(header[i + 3]));
  };
  EXPECT_EQ(big(16), 16u * 64);  // 22 glyphs at 64 pixels: 16 to a row
  // The 22 glyphs fill one row of 16 and 6 cells of a second, so the sheet is 2 * 64 = 128 pixels
  // high. No --cell is passed, so 64 is the program's default.
  EXPECT_EQ(big(20), 2u * 64);

  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  // The first three are usage errors: no target, two targets, and a cell size out of range. The
  // last two are well formed and fail in the work itself, the final one because the folder "yok"
  // does not exist and is not created for a sheet.
  const Case cases[] = {
      {{"glyphs", id("GliforaBilgi-Orta")}, 2, "either --out DIR or --sheet FILE.png"},
      {{"glyphs", id("GliforaBilgi-Orta"), "--out", "a", "--sheet", "b.png"}, 2, "either --out"},
      {{"glyphs", id("GliforaBilgi-Orta"), "--sheet", "b.png", "--cell", "8"}, 2, "--cell needs"},
      {{"glyphs", "999", "--sheet", "b.png"}, 1, "no live face with id 999"},
      {{"glyphs", id("GliforaBilgi-Orta"), "--sheet", (home_.root() / "yok" / "b.png").string()}, 1,
       "cannot draw the glyphs"},
  };
  for (const Case& c : cases) {
    const CliResult f = home_.run(c.arguments);
    EXPECT_EQ(f.status, c.status) << c.message;
    EXPECT_NE(f.err.find(c.message), std::string::npos) << f.err;
  }
}

}  // namespace
}  // namespace glifora::e2e
