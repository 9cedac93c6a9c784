// Downloading a Google Fonts family through the command line from a local
// HTTP server standing in for the list service and the static-file host: the
// files land in the first reachable library folder and the scan takes them in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/http/test_http_server.hpp"
#include "tests/e2e/cli/cli_runner.hpp"

namespace glifora::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::TestHttpServer;

// Gives the raw bytes of a fixture font, which the server sends as a response body.
std::string fixtureFont(const std::string& name) {
  return platform::testFileBytes(fs::path(GLIFORA_TESTDATA) / "fonts" / name);
}

// Each test gets its own server and home, so a response replaced or a folder added in one test
// does not reach the other. SetUp only prepares the server and the environment; a test adds its
// library folders itself, because having none is one of the cases.
class CliDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no download is tried without a
    // server to answer it.
    ASSERT_TRUE(server_.running());
    // Inherited by the program, so it never reaches the real services.
    ::setenv("GLIFORA_GOOGLE_FONTS_LIST", server_.origin().c_str(), 1);
    ::setenv("GLIFORA_GOOGLE_FONTS_STATIC", "127.0.0.1", 1);
    // The list names two files, each with a link back to this server, for example origin +
    // "/f/FooSans-Italic.ttf".
    json refs = json::array();
    for (const char* name : {"FooSans-Regular.ttf", "FooSans-Italic.ttf"}) {
      refs.push_back({{"filename", name}, {"url", server_.origin() + "/f/" + name}});
    }
    // The space in the family name must arrive as %20 to match this path. The body opens with a
    // line that is not JSON, which the program has to get past before it can parse the manifest.
    server_.serve("/download/list?family=Foo%20Sans",
                  {200, ")]}'\n" + json{{"manifest", {{"fileRefs", refs}}}}.dump()});
    // Real fonts are served under the names from the list, because the scan after the download has
    // to find a face in each.
    server_.serve("/f/FooSans-Regular.ttf", {200, fixtureFont("tam.ttf")});
    server_.serve("/f/FooSans-Italic.ttf", {200, fixtureFont("tam-italik.ttf")});
  }

  // Creates the folder and registers it with the program; the order of calls is the order in which
  // folders are added. It uses EXPECT since gtest's ASSERT macros need a function returning void.
  fs::path libraryFolder(const std::string& name) const {
    const fs::path folder = home_.root() / name;
    fs::create_directories(folder);
    EXPECT_EQ(home_.run({"folders", "add", folder.string()}).status, 0);
    return folder;
  }

  TestHttpServer server_;
  CliHome home_;
};

TEST_F(CliDownload, TheFamilyLandsInTheFirstReachableFolderAndIsScanned) {
  const fs::path gone = libraryFolder("Gone");
  const fs::path fonts = libraryFolder("Fonts");
  // The folder added first is now unreachable, so the download has to pass it over and use Fonts.
  // fs::remove deletes only an empty directory, which Gone still is.
  fs::remove(gone);
  const CliResult result = home_.run({"download", "Foo Sans"});
  ASSERT_EQ(result.status, 0) << result.err;
  const fs::path family = fonts / "Google Fonts" / "Foo Sans";
  const std::vector<std::string> lines = splitLines(result.out);
  ASSERT_EQ(lines.size(), 3u) << result.out;
  // Compared as sets, because the two paths may be printed in either order.
  EXPECT_EQ((std::set<std::string>{lines[0], lines[1]}),
            (std::set<std::string>{(family / "FooSans-Regular.ttf").string(),
                                   (family / "FooSans-Italic.ttf").string()}));
  // The library started empty, so the two new faces take the ids 0 and 1.
  EXPECT_EQ(lines[2], "ids: 0 1");
  const json faces = json::parse(home_.run({"list", "--json"}).out);
  ASSERT_EQ(faces.size(), 2u);
  for (const json& face : faces) {
    EXPECT_TRUE(face["yol"].get<std::string>().starts_with(family.string())) << face;
  }
  EXPECT_EQ(home_.run({"active"}).out, "");  // downloaded, not activated
}

TEST_F(CliDownload, FailuresPrintTheMessageAndExitWithOne) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // This has to run before libraryFolder below, while the home has no library folder at all.
  const Case withoutFolders{{"download", "Foo Sans"},
                            "Kütüphane klasörüne ulaşılamıyor. Diski takıp yeniden dene."};
  const CliResult none = home_.run(withoutFolders.arguments);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "glifora-cli: " + withoutFolders.message + "\n");

  const fs::path fonts = libraryFolder("Fonts");
  // From here on the italic fails while the regular file is still served, so the last case breaks
  // off with one of the two files available.
  server_.serve("/f/FooSans-Italic.ttf", {500, "server error"});
  // The server has no list for Nope. The family name becomes a folder name under "Google Fonts",
  // so a name with a slash and the parent folder's ".." are turned down as no name.
  const std::vector<Case> cases = {
      {{"download", "Nope"}, "Google Fonts'ta Nope bulunamadı."},
      {{"download", "a/b"}, "Aile adı yok."},
      {{"download", ".."}, "Aile adı yok."},
      {{"download", "Foo Sans"}, "İndirme yarıda kaldı. Bağlantını kontrol edip yeniden dene."},
  };
  for (const Case& c : cases) {
    const CliResult result = home_.run(c.arguments);
    EXPECT_EQ(result.status, 1) << c.arguments[1];
    EXPECT_EQ(result.out, "") << c.arguments[1];
    EXPECT_EQ(result.err, "glifora-cli: " + c.message + "\n");
  }
  // A download that fails halfway must not leave a family folder behind, even though one file
  // could be fetched.
  EXPECT_FALSE(fs::exists(fonts / "Google Fonts" / "Foo Sans"));
}

}  // namespace
}  // namespace glifora::e2e
