// The library faces that look most like a face, through the command line:
// other families first, prototypes computed once and kept, and clear
// failures for an unknown face or a missing network.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/cli/cli_runner.hpp"

namespace glifora::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Library: DejaVu Sans and its bold, DejaVu Serif, Liberation Serif. The
// program's resource folder holds only the shipped network.
class CliSimilar : public ::testing::Test {
 protected:
  // A skip or a failed ASSERT in here keeps the test body from running, but TearDown still
  // follows, so the environment is restored either way.
  void SetUp() override {
    const fs::path model = fs::path(GLIFORA_RESOURCES_DIR) / "fontag.onnx";
    if (!fs::exists(model)) GTEST_SKIP() << "no embedding network among the resources";
    resources_ = home_.root() / "resources";
    fs::create_directories(resources_);
    // The tests work on a copy because UnknownFaceOrMissingNetworkFails deletes the network, which
    // must not touch the one in GLIFORA_RESOURCES_DIR.
    fs::copy_file(model, resources_ / "fontag.onnx");
    ::setenv("GLIFORA_RESOURCES", resources_.c_str(), 1);

    const std::vector<std::string> files = {
        installedFont("DejaVu Sans", "DejaVuSans.ttf"),
        installedFont("DejaVu Sans:bold", "DejaVuSans-Bold.ttf"),
        installedFont("DejaVu Serif", "DejaVuSerif.ttf"),
        installedFont("Liberation Serif", "LiberationSerif-Regular.ttf")};
    for (const std::string& file : files) {
      // An empty path means the font was not found. It has to be caught before the copy below,
      // where fs::copy_file would throw on it.
      if (file.empty()) GTEST_SKIP() << "needs fonts-dejavu-core and fonts-liberation";
    }
    const fs::path library = home_.root() / "Fonts";
    fs::create_directories(library);
    // The file names are kept, since the lookup below recognises the regular face by its name
    // alone.
    for (const std::string& file : files) fs::copy_file(file, library / fs::path(file).filename());
    ASSERT_EQ(home_.run({"folders", "add", library.string()}).status, 0);
    ASSERT_EQ(home_.run({"scan"}).status, 0);

    const json faces = json::parse(home_.run({"list", "--json"}).out);
    for (const json& face : faces) {
      // The whole file name is compared, so DejaVuSans-Bold.ttf cannot be taken for the regular
      // face.
      if (fs::path(face["yol"].get<std::string>()).filename() == "DejaVuSans.ttf") {
        sans_ = face["id"];
      }
    }
    // Still -1 if no listed path matched; the tests would then ask for a face that does not exist.
    ASSERT_GE(sans_, 0);
  }

  void TearDown() override { ::unsetenv("GLIFORA_RESOURCES"); }

  CliHome home_;
  fs::path resources_;
  std::int64_t sans_ = -1;
};

TEST_F(CliSimilar, OtherFamiliesComeFirstAndPrototypesAreKept) {
  const CliResult first = home_.run({"similar", std::to_string(sans_), "--json"});
  ASSERT_EQ(first.status, 0) << first.err;
  // All four faces of the library get a prototype, the queried one included, yet only three rows
  // come back because a face is not listed as similar to itself.
  EXPECT_NE(first.err.find("computed 4 face prototypes"), std::string::npos) << first.err;
  const json rows = json::parse(first.out);
  ASSERT_EQ(rows.size(), 3u) << first.out;
  EXPECT_NE(rows[0]["aile"], "DejaVu Sans");
  EXPECT_NE(rows[1]["aile"], "DejaVu Sans");
  // The bold shares the queried face's family and so comes last whatever its score. That is why
  // only the first two scores are compared: the third may be higher than both.
  EXPECT_EQ(rows[2]["aile"], "DejaVu Sans");
  EXPECT_GE(rows[0]["puan"].get<double>(), rows[1]["puan"].get<double>());
  for (const json& row : rows) {
    // Scores lie between -1 and 1; the 1e-5 leaves room for floating-point rounding.
    EXPECT_LE(row["puan"].get<double>(), 1.0 + 1e-5);
    EXPECT_GE(row["puan"].get<double>(), -1.0 - 1e-5);
  }

  // The second run reads every prototype from the cache.
  const CliResult again = home_.run({"similar", std::to_string(sans_), "--top", "1"});
  ASSERT_EQ(again.status, 0) << again.err;
  // An empty error stream shows that nothing was computed again, as the first run reported its
  // work there.
  EXPECT_EQ(again.err, "");
  const std::vector<std::string> lines = splitLines(again.out);
  ASSERT_EQ(lines.size(), 2u) << again.out;
  // Without --json the single result is the second of two lines, and it must name the family that
  // led the first run.
  EXPECT_NE(lines[1].find(rows[0]["aile"].get<std::string>()), std::string::npos) << again.out;
}

// The same font in two folders: the second copy has a face id of its own,
// and asking with it answers as for the copy the finder keeps.
TEST_F(CliSimilar, ASecondCopyOfAFontAnswersAsTheFirst) {
  const fs::path copies = home_.root() / "Copies";
  fs::create_directories(copies);
  fs::copy_file(installedFont("DejaVu Sans", "DejaVuSans.ttf"), copies / "DejaVuSans.ttf");
  ASSERT_EQ(home_.run({"folders", "add", copies.string()}).status, 0);
  ASSERT_EQ(home_.run({"scan"}).status, 0);
  std::vector<std::int64_t> ids;
  for (const json& face : json::parse(home_.run({"list", "--json"}).out)) {
    if (fs::path(face["yol"].get<std::string>()).filename() == "DejaVuSans.ttf") ids.push_back(face["id"]);
  }
  ASSERT_EQ(ids.size(), 2u);

  std::vector<json> answers;
  for (std::int64_t id : ids) {
    const CliResult result = home_.run({"similar", std::to_string(id), "--json"});
    ASSERT_EQ(result.status, 0) << id << ": " << result.err;
    answers.push_back(json::parse(result.out));
  }
  EXPECT_EQ(answers[0], answers[1]);
  ASSERT_EQ(answers[0].size(), 3u) << answers[0];  // neither copy lists the other
  for (const json& row : answers[0]) EXPECT_TRUE(row["id"] != ids[0] && row["id"] != ids[1]) << row;
}

TEST_F(CliSimilar, UnknownFaceOrMissingNetworkFails) {
  const CliResult unknown = home_.run({"similar", "999999"});
  EXPECT_NE(unknown.status, 0);
  EXPECT_NE(unknown.err.find("no live face with id 999999"), std::string::npos) << unknown.err;

  // No similar run has succeeded in this test yet, and the id is valid, so the failure can only
  // come from the network.
  fs::remove(resources_ / "fontag.onnx");
  const CliResult missing = home_.run({"similar", std::to_string(sans_)});
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.err.find("embedding network is missing"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace glifora::e2e
