// Activation through the command line, checked from outside: a new fc-list
// process under the same home must see exactly the faces that are active, by
// session registration or by copy, across a simulated logout and restore.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/cli/cli_runner.hpp"

namespace glifora::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the command-line program as separate processes under one home and compares two views after
// each step: the program's own list of active faces, and what fontconfig reports to an unrelated
// process. The fixture puts two fonts into a library and keeps their ids, which most tests pass
// back as arguments. Deleting the session folder between commands shows which activations depend
// on it. The usage test does without the fixture, since it needs a home in which no library has
// been opened yet.
constexpr char kTam[] = "GliforaTam-Regular";
constexpr char kEksik[] = "GliforaEksik-Regular";

// Library: tam.ttf and eksik-gi.ttf from the fixtures, whose names no system
// font has.
class CliActivation : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can rely on both ids being
  // valid. The ids are looked up by file path, which leaves the tests independent of the order in
  // which the scan numbers the faces.
  void SetUp() override {
    library_ = home_.root() / "Fonts";
    fs::create_directories(library_);
    for (const char* name : {"tam.ttf", "eksik-gi.ttf"}) {
      fs::copy_file(fs::path(GLIFORA_TESTDATA) / "fonts" / name, library_ / name);
    }
    ASSERT_EQ(home_.run({"folders", "add", library_.string()}).status, 0);
    ASSERT_EQ(home_.run({"scan"}).status, 0);
    const json faces = json::parse(home_.run({"list", "--json"}).out);
    for (const json& face : faces) {
      if (face["yol"] == (library_ / "tam.ttf").string()) tam_ = face["id"];
      if (face["yol"] == (library_ / "eksik-gi.ttf").string()) eksik_ = face["id"];
    }
    ASSERT_GE(tam_, 0);
    ASSERT_GE(eksik_, 0);
    // Without this baseline, a later "listed" result could come from a font that was visible
    // before any activation.
    ASSERT_FALSE(fontconfigLists(kTam));
    ASSERT_FALSE(fontconfigLists(kEksik));
  }

  // Asks a fresh fc-list under this home, as any other application would.
  bool fontconfigLists(const std::string& postScriptName) const {
    const fs::path root = home_.root();
    std::string command;
    // Assignments in front of a command hold for that one process, so the test's own environment
    // stays untouched. The quotes keep a path with spaces in one piece.
    for (const auto& [variable, folder] : {std::pair{"HOME", root / "home"},
                                           {"XDG_DATA_HOME", root / "data"},
                                           {"XDG_CONFIG_HOME", root / "config"},
                                           {"XDG_RUNTIME_DIR", root / "runtime"},
                                           {"XDG_CACHE_HOME", root / "home" / ".cache"}}) {
      command += std::string(variable) + "='" + folder.string() + "' ";
    }
    command += "fc-list : postscriptname file 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return false;
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    for (const std::string& line : splitLines(out)) {
      // A line looks like "/x/tam.ttf: :postscriptname=GliforaTam-Regular". Matching from the key
      // to the end of the line demands the whole name, so a longer name that merely contains this
      // one does not count.
      if (line.ends_with(":postscriptname=" + postScriptName)) return true;
    }
    return false;
  }

  // Returns an object keyed by the face id as text. The check is an EXPECT because gtest's ASSERT
  // macros only work in functions returning void.
  json active() const {
    const CliResult result = home_.run({"active", "--json"});
    EXPECT_EQ(result.status, 0) << result.err;
    return json::parse(result.out);
  }

  // What the system does to the session folder at logout.
  void logOut() const { fs::remove_all(home_.root() / "runtime" / "glifora"); }

  // gtest builds a new fixture object for each test, so no activation carries over from one test
  // to the next.
  CliHome home_;
  fs::path library_;
  // -1 means "not found in the list"; 0 is accepted as an id.
  std::int64_t tam_ = -1;
  std::int64_t eksik_ = -1;
};

TEST_F(CliActivation, RegistrationReachesOtherProcessesAndRestoreRenewsItAfterLogout) {
  const CliResult first = home_.run({"activate", std::to_string(tam_), "--json"});
  EXPECT_EQ(first.status, 0) << first.err;
  // The empty lists are spelled json::array() because a bare {} would become null and the
  // comparison would fail.
  EXPECT_EQ(json::parse(first.out),
            (json{{"acilan", {tam_}}, {"cakisan", json::array()}, {"hata", json::array()}}));
  EXPECT_TRUE(fontconfigLists(kTam));

  const CliResult second = home_.run({"activate", std::to_string(eksik_), std::to_string(tam_)});
  EXPECT_EQ(second.status, 0) << second.err;
  // The face that is active already is skipped without a word.
  EXPECT_EQ(second.out, "activated: " + std::to_string(eksik_) + "  Glifora Eksik  Regular\n");

  const std::string tamFile = (library_ / "tam.ttf").string();
  const json stored = active();
  EXPECT_EQ(stored.size(), 2u);
  // A registered face is used where it lies, so its path and its source are the same library file.
  EXPECT_EQ(stored[std::to_string(tam_)],
            (json{{"yontem", "kayit"}, {"yol", tamFile}, {"kaynak", tamFile}}));

  logOut();
  // Checked before the restore, so that the later positive result can only be the work of that
  // command.
  EXPECT_FALSE(fontconfigLists(kTam));
  const CliResult restored = home_.run({"restore"});
  EXPECT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(restored.out, "active: 2\n");
  EXPECT_TRUE(fontconfigLists(kTam));
  EXPECT_TRUE(fontconfigLists(kEksik));

  EXPECT_EQ(home_.run({"deactivate", std::to_string(tam_)}).status, 0);
  EXPECT_FALSE(fontconfigLists(kTam));
  EXPECT_TRUE(fontconfigLists(kEksik));
  EXPECT_EQ(active().size(), 1u);
}

TEST_F(CliActivation, CopySurvivesLogoutAndDeactivateAllDeletesIt) {
  const CliResult result = home_.run({"activate", std::to_string(tam_), "--method", "kopya"});
  EXPECT_EQ(result.status, 0) << result.err;
  // fontconfig looks in the fonts folder under XDG_DATA_HOME by default, so a copy there needs no
  // registration.
  const fs::path copy = home_.root() / "data" / "fonts" / "tam.ttf";
  EXPECT_TRUE(fs::exists(copy));
  EXPECT_TRUE(fontconfigLists(kTam));
  ASSERT_EQ(home_.run({"activate", std::to_string(eksik_)}).status, 0);

  const CliResult table = home_.run({"active"});
  const std::vector<std::string> lines = splitLines(table.out);
  ASSERT_EQ(lines.size(), 3u) << table.out;
  EXPECT_TRUE(lines[0].starts_with("ID  METHOD  FAMILY")) << lines[0];
  // Rows are expected in ascending id order below the heading: with tam 1 and eksik 2 the row is
  // lines[1], with tam 2 and eksik 1 it is lines[2].
  const std::string tamLine = tam_ < eksik_ ? lines[1] : lines[2];
  EXPECT_NE(tamLine.find("kopya"), std::string::npos) << tamLine;
  EXPECT_TRUE(tamLine.ends_with(copy.string())) << tamLine;

  logOut();
  // Both methods count: tam is active by copy, eksik by registration.
  EXPECT_EQ(home_.run({"restore"}).out, "active: 2\n");
  EXPECT_TRUE(fontconfigLists(kTam));

  EXPECT_EQ(home_.run({"deactivate", "--all"}).status, 0);
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_FALSE(fontconfigLists(kTam));
  EXPECT_FALSE(fontconfigLists(kEksik));
  EXPECT_EQ(active(), json::object());
}

TEST_F(CliActivation, ClashesAreAnAnswerButAMissingFileFails) {
  const std::string dejaVu = installedFont("DejaVu Sans", "DejaVuSans.ttf");
  if (dejaVu.empty()) GTEST_SKIP() << "needs fonts-dejavu-core";
  // A clash needs a font that is both installed and in the library, which the fixture fonts by
  // design are not.
  fs::copy_file(dejaVu, library_ / "DejaVuSans.ttf");
  ASSERT_EQ(home_.run({"scan"}).status, 0);
  std::int64_t clashing = -1;
  for (const json& face : json::parse(home_.run({"list", "--json"}).out)) {
    if (face["ps"] == "DejaVuSans") clashing = face["id"];
  }
  ASSERT_GE(clashing, 0);
  const CliResult clash = home_.run({"activate", std::to_string(clashing)});
  EXPECT_EQ(clash.status, 0) << clash.err;
  EXPECT_EQ(clash.out, "clash: DejaVuSans\n");

  fs::remove(library_ / "tam.ttf");  // gone since the scan
  const CliResult missing = home_.run({"activate", std::to_string(tam_), "--json"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(json::parse(missing.out)["hata"].size(), 1u) << missing.out;
  EXPECT_EQ(splitLines(missing.err).size(), 1u) << missing.err;
  // Neither the clashing face nor the failed one may be recorded as active.
  EXPECT_EQ(active(), json::object());
}

TEST(CliActivationUsage, WrongUsageExitsWithTwoBeforeTheLibraryOpens) {
  CliHome home;
  // The twenty-digit id exceeds 9223372036854775807, the largest std::int64_t. The method word is
  // "kopya", so "copy" is refused.
  const std::vector<std::vector<std::string>> cases = {
      {"activate"},
      {"activate", "x"},
      {"activate", "1.5"},
      {"activate", "99999999999999999999"},
      {"activate", "-1"},
      {"activate", "0", "kopya"},
      {"activate", "0", "--method"},
      {"activate", "0", "--method", "copy"},
      {"activate", "0", "--method", "kayit", "kopya"},
      {"deactivate"},
      {"deactivate", "--all", "0"},
      {"deactivate", "x"},
      {"active", "0"},
      {"restore", "--json"},
  };
  for (const auto& arguments : cases) {
    std::string line;
    for (const std::string& word : arguments) line += word + " ";
    const CliResult result = home.run(arguments);
    EXPECT_EQ(result.status, 2) << line;
    EXPECT_EQ(result.out, "") << line;
    ASSERT_EQ(splitLines(result.err).size(), 1u) << line << result.err;
    EXPECT_NE(result.err.find("usage: glifora-cli"), std::string::npos) << line << result.err;
  }
  EXPECT_FALSE(fs::exists(home.supportFolder()));
}

// The road of one document from the command line: its fonts read, matched
// against the library and activated; an unreadable document is reported and
// the others go on.
TEST_F(CliActivation, DocumentFontsActivateAsOpeningTheDocumentDoes) {
  const std::string pdf = (fs::path(GLIFORA_TESTDATA) / "docscan" / "glifora-tam.pdf").string();
  const CliResult result =
      home_.run({"doc", pdf, home_.root().string(), "--activate", "--json"});
  EXPECT_EQ(result.status, 1) << "a folder is no document";
  // nlohmann reads a list of pairs that start with a string as an object, so {{kTam, tam_}} stands
  // for a name mapped to its id, not for a nested array.
  const json expected = json::array(
      {{{"dosya", "glifora-tam.pdf"},
        {"bulunan", {{kTam, tam_}}},
        {"sistemde", json::array()},
        {"eksik", json::array()},
        {"acilan", 1},
        {"cakisan", json::array()}},
       {{"dosya", home_.root().filename().string()}, {"hata", "Dosya okunamadı."}}});
  EXPECT_EQ(json::parse(result.out), expected);
  EXPECT_TRUE(fontconfigLists(kTam));
  EXPECT_EQ(active()[std::to_string(tam_)]["yontem"], "kayit");

  // InDesign documents activate by copy whatever the settings say.
  const fs::path indd = home_.root() / "layout.indd";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // command reads it. One name is in the library and the other nowhere, which yields one found and
  // one missing line.
  std::ofstream(indd) << "\x06\x06\xed\xf5<stFnt:fontName>" << kEksik << "</stFnt:fontName>"
                      << "<stFnt:fontName>Nowhere-Bold</stFnt:fontName>";
  const CliResult text = home_.run({"doc", indd.string(), "--activate"});
  // A missing font leaves the status at 0, while the unreadable document above raised it to 1.
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, "layout.indd\n  found: " + std::string(kEksik) + " -> " + std::to_string(eksik_) +
                          "  Glifora Eksik  Regular\n  missing: Nowhere-Bold\n  activated: 1\n");
  EXPECT_EQ(active()[std::to_string(eksik_)]["yontem"], "kopya");
  EXPECT_TRUE(fontconfigLists(kEksik));
}

}  // namespace
}  // namespace glifora::e2e
