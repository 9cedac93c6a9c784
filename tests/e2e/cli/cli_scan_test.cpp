// Scanning and listing through the command line with real font files: the
// summary, the stored form of every face, ids that hold across rescans, the
// table and the unreadable files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/cli/cli_runner.hpp"

namespace glifora::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The numbers of the summary line in the order it prints them, which is also the order of the
// expected values written in braces.
struct Counts {
  int faces, appeared, vanished, unreadable;
};

// Library: Sans/DejaVuSans.ttf, Serif/DejaVuSerif.ttf, Domestic_Manners.ttf
// (covers only part of the Turkish letters) and bozuk.ttf, which is text.
class CliScan : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string sans = installedFont("DejaVu Sans", "DejaVuSans.ttf");
    const std::string serif = installedFont("DejaVu Serif", "DejaVuSerif.ttf");
    const std::string partial = installedFont("Domestic Manners", "Domestic_Manners.ttf");
    // Skipping in SetUp also skips the test body, so the tests can rely on the three fonts being
    // there.
    if (sans.empty() || serif.empty() || partial.empty()) {
      GTEST_SKIP() << "needs fonts-dejavu-core and fonts-dustin";
    }
    library_ = home_.root() / "Fonts";
    fs::create_directories(library_ / "Sans");
    fs::create_directories(library_ / "Serif");
    fs::copy_file(sans, library_ / "Sans" / "DejaVuSans.ttf");
    fs::copy_file(serif, library_ / "Serif" / "DejaVuSerif.ttf");
    fs::copy_file(partial, library_ / "Domestic_Manners.ttf");
    // Has the extension of a font, so the scan tries it and must count it as unreadable instead of
    // failing.
    std::ofstream(library_ / "bozuk.ttf") << "this is not a font";
    ASSERT_EQ(home_.run({"folders", "add", library_.string()}).status, 0);
  }

  // Runs a scan and reads the counts from its summary. The whole output has to match, so an extra
  // line or another layout is a failure too.
  Counts scan() const {
    const CliResult result = home_.run({"scan"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");  // no progress bar when stderr is not a terminal
    static const std::regex summary(
        R"(faces: (\d+), new: (\d+), vanished: (\d+), unreadable: (\d+), seconds: \d+\.\d\n)");
    std::smatch match;
    if (!std::regex_match(result.out, match, summary)) {
      ADD_FAILURE() << "summary: " << result.out;
      // Values no scan can report, so the comparison in the caller fails as well instead of
      // passing by chance.
      return {-1, -1, -1, -1};
    }
    return {std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3]), std::stoi(match[4])};
  }

  // The stored faces, including those that have vanished; a face's id is its position in the
  // array, which lets tests use ids as indexes.
  json index() const {
    const CliResult result = home_.run({"list", "--json"});
    EXPECT_EQ(result.status, 0) << result.err;
    return json::parse(result.out);
  }

  // The id of the one face stored for the file.
  static std::int64_t idOf(const json& faces, const fs::path& file) {
    // Gives -1 when no face has this path, so callers check the result before they index with it.
    for (const json& face : faces) {
      if (face["yol"] == file.string()) return face["id"];
    }
    return -1;
  }

  CliHome home_;
  fs::path library_;
};

// Compares field by field, so that a failure tells which count is wrong.
void expectCounts(const Counts& counts, Counts expected) {
  EXPECT_EQ(counts.faces, expected.faces);
  EXPECT_EQ(counts.appeared, expected.appeared);
  EXPECT_EQ(counts.vanished, expected.vanished);
  EXPECT_EQ(counts.unreadable, expected.unreadable);
}

TEST_F(CliScan, ListsEveryFaceInItsStoredFormAndTheUnreadableFile) {
  expectCounts(scan(), {3, 3, 0, 1});

  const json faces = index();
  ASSERT_TRUE(faces.is_array());
  ASSERT_EQ(faces.size(), 3u);
  const std::set<std::string> storedKeys = {"id",  "kok",   "grup",  "aile", "stil",
                                            "ps",  "tamAd", "yol",   "tr",   "eksik",
                                            "tur", "ttc",   "boyut", "zaman"};
  // Besides them, what a face has of the typographic names and the sample in
  // its own script; a live face has no "silindi".
  const std::set<std::string> optionalKeys = {"tipAile", "tipStil", "ornek", "yazi"};
  std::set<std::string> files;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    std::set<std::string> keys;
    for (const auto& [key, value] : faces[i].items()) {
      if (!optionalKeys.contains(key)) keys.insert(key);
    }
    EXPECT_EQ(keys, storedKeys);
    EXPECT_EQ(faces[i]["id"], i);
    EXPECT_EQ(faces[i]["kok"], library_.string());
    files.insert(faces[i]["yol"]);
  }
  EXPECT_EQ(files, (std::set<std::string>{(library_ / "Sans" / "DejaVuSans.ttf").string(),
                                          (library_ / "Serif" / "DejaVuSerif.ttf").string(),
                                          (library_ / "Domestic_Manners.ttf").string()}));

  const CliResult unreadable = home_.run({"unreadable"});
  EXPECT_EQ(unreadable.status, 0);
  EXPECT_EQ(unreadable.out, (library_ / "bozuk.ttf").string() + "\n");
}

// Takes one library through scans in a row, each step starting from what the last one left:
// unchanged, touched, deleted, restored. The order of the steps therefore matters.
TEST_F(CliScan, IdsHoldAcrossRescanTouchAndDeleteRestore) {
  expectCounts(scan(), {3, 3, 0, 1});
  const json first = index();

  // Nothing changed on disk: the three faces are known, so none is new, and the index stays equal
  // to the first one in every field.
  expectCounts(scan(), {3, 0, 0, 1});
  EXPECT_EQ(index(), first);

  const fs::path sans = library_ / "Sans" / "DejaVuSans.ttf";
  // A changed file time alone makes the face neither new nor vanished. The scan stores the new
  // time in "zaman" and keeps the path, the name and the slot.
  fs::last_write_time(sans, fs::last_write_time(sans) - std::chrono::hours(24));
  expectCounts(scan(), {3, 0, 0, 1});
  const json touched = index();
  const std::int64_t sansId = idOf(first, sans);
  ASSERT_GE(sansId, 0);
  EXPECT_NE(touched[sansId]["zaman"], first[sansId]["zaman"]);
  for (std::size_t id = 0; id < first.size(); ++id) {
    EXPECT_EQ(touched[id]["yol"], first[id]["yol"]);
    EXPECT_EQ(touched[id]["ps"], first[id]["ps"]);
  }

  // Deleted: a tombstone in the same slot, gone from the table.
  const fs::path serif = library_ / "Serif" / "DejaVuSerif.ttf";
  const std::int64_t serifId = idOf(first, serif);
  ASSERT_GE(serifId, 0);
  const fs::path aside = home_.root() / "DejaVuSerif.ttf";
  // Moved next to the library folder, not into it, so the scan no longer finds the file and the
  // same one can be put back later.
  fs::rename(serif, aside);
  // Two faces are left and one vanished. The unreadable file is counted again in each scan.
  expectCounts(scan(), {2, 0, 1, 1});
  const json deleted = index();
  // Still three entries: the tombstone holds its place, so the ids of the faces after it do not
  // shift.
  ASSERT_EQ(deleted.size(), 3u);
  EXPECT_EQ(deleted[serifId]["silindi"], true);
  EXPECT_EQ(deleted[serifId]["yol"], serif.string());
  // The plain table leaves the vanished face out, while --all shows it with a marker after the
  // path.
  EXPECT_EQ(home_.run({"list"}).out.find(serif.string()), std::string::npos);
  EXPECT_NE(home_.run({"list", "--all"}).out.find(serif.string() + "  (vanished)"),
            std::string::npos);

  // Restored at the same path: revived in its old slot.
  fs::rename(aside, serif);
  // The returning face counts as new although it gets its old id back, so "new" in the summary
  // does not mean a new slot.
  expectCounts(scan(), {3, 1, 0, 1});
  const json restored = index();
  ASSERT_EQ(restored.size(), 3u);
  EXPECT_FALSE(restored[serifId].contains("silindi"));
  EXPECT_EQ(restored[serifId]["ps"], first[serifId]["ps"]);
}

TEST_F(CliScan, TableIsSortedByFamilyAndLinedUpByCharacters) {
  scan();
  const CliResult result = home_.run({"list"});
  EXPECT_EQ(result.status, 0);
  const std::vector<std::string> lines = splitLines(result.out);
  // A header and three faces; the unreadable file has no row.
  ASSERT_EQ(lines.size(), 4u) << result.out;
  EXPECT_TRUE(lines[0].starts_with("ID  FAMILY")) << lines[0];
  const std::vector<std::string> families = {"DejaVu Sans", "DejaVu Serif", "Domestic Manners"};
  for (std::size_t i = 0; i < families.size(); ++i) {
    EXPECT_NE(lines[i + 1].find(families[i]), std::string::npos) << lines[i + 1];
  }
  // "kısmi" in the TR column takes more bytes than characters; the FILE
  // column must still start at the same character in every line.
  EXPECT_NE(result.out.find("kısmi"), std::string::npos);
  // The position of the file column in characters. UTF-8 continuation bytes have the form 10xxxxxx
  // and are not counted: the two bytes of "ı" are C4 and B1, of which C4 counts and B1 does not,
  // so "kısmi" is 6 bytes but 5 characters.
  auto fileColumn = [](const std::string& line) {
    const std::size_t at = line.find('/');  // the file is the only path
    std::size_t characters = 0;
    for (std::size_t i = 0; i < at; ++i) characters += (line[i] & 0xC0) != 0x80;
    return characters;
  };
  // The first row of data is the measure for the rows after it.
  for (std::size_t i = 2; i < lines.size(); ++i) {
    EXPECT_EQ(fileColumn(lines[i]), fileColumn(lines[1])) << result.out;
  }
  // A byte position is compared with a character position here, which fits as long as the header
  // has plain ASCII before "FILE".
  EXPECT_EQ(lines[0].find("FILE"), fileColumn(lines[1]));
}

// No scan has run in this home yet, so all three faces are new. The summary still goes to standard
// output, apart from the bar on the terminal.
TEST_F(CliScan, ProgressBarDrawsOnATerminalAndClearsItsLine) {
  const CliResult result = home_.runWithTerminal({"scan"});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.out.starts_with("faces: 3, new: 3,")) << result.out;
  EXPECT_NE(result.err.find("scanning"), std::string::npos) << result.err;
  // The bar counts files, not faces found: the three fonts and the unreadable one.
  EXPECT_NE(result.err.find("4/4"), std::string::npos) << result.err;
  // A carriage return and the terminal sequence that erases to the end of the line: the last thing
  // written has to remove the bar, so that what is printed next starts on an empty line.
  EXPECT_TRUE(result.err.ends_with("\r\x1b[K")) << result.err;
}

}  // namespace
}  // namespace glifora::e2e
