// Library folders from the command line: adding keeps the user's spelling,
// refuses what cannot be a library folder and goes on with the rest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/cli/cli_runner.hpp"

namespace glifora::e2e {
namespace {

namespace fs = std::filesystem;

// Every test starts from the same small tree inside the root of its home, with no folder added to
// the library yet.
class CliFolders : public ::testing::Test {
 protected:
  // "a/inner" creates "a" as well and serves as the nested folder; "-dash" is a folder whose name
  // could be taken for an option.
  CliFolders() {
    for (const char* folder : {"a/inner", "b", "c", "d", "-dash"}) {
      fs::create_directories(root() / folder);
    }
    std::ofstream(root() / "file.txt") << "not a folder";
  }

  fs::path root() const { return home_.root(); }
  // Joins the text without resolving links or dots, so the result can be compared with the
  // spelling the program stores.
  std::string path(const std::string& relative) const { return (root() / relative).string(); }
  // The library as the program prints it, one entry per line in stored order. An unreachable
  // folder keeps its marker in the entry.
  std::vector<std::string> folders() const {
    const CliResult result = home_.run({"folders"});
    EXPECT_EQ(result.status, 0) << result.err;
    return splitLines(result.out);
  }

  CliHome home_;
};

TEST_F(CliFolders, AddStoresAbsolutePathsWithLinksKept) {
  EXPECT_EQ(folders(), std::vector<std::string>{});
  fs::create_directory_symlink(root() / "d", root() / "link");

  // Relative, with "." and ".." and a trailing slash; a link; a name that
  // looks like an option after "--".
  CliResult added = home_.run({"folders", "add", "b/../a/./", "link", "--", "-dash"}, root());
  EXPECT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(added.err, "");
  // Run in root(), "b/../a/./" is stored as path("a"): dots resolved, trailing slash gone. "link"
  // keeps its own name instead of becoming "d", the folder it points to, and "-dash" is taken as a
  // folder because it follows "--".
  EXPECT_EQ(folders(), (std::vector<std::string>{path("a"), path("link"), path("-dash")}));

  // Already listed: skipped silently.
  added = home_.run({"folders", "add", path("a")});
  EXPECT_EQ(added.status, 0);
  EXPECT_EQ(added.err, "");
  EXPECT_EQ(folders().size(), 3u);
}

TEST_F(CliFolders, AddRefusesNestedMissingAndNonFoldersAndGoesOn) {
  ASSERT_EQ(home_.run({"folders", "add", path("a")}).status, 0);
  fs::create_directory_symlink(root() / "a", root() / "to-a");

  // Six arguments, of which just "c" can be added: the other five give the five error lines, and a
  // single refusal is enough for status 1.
  const CliResult result = home_.run({"folders", "add", path("a/inner"), path("missing"),
                                      path("file.txt"), path("c"), root().string(), path("to-a")});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  const std::vector<std::string> errors = splitLines(result.err);
  ASSERT_EQ(errors.size(), 5u) << result.err;
  // Inside a library folder, holding one, and the same folder through a link:
  // each message names both folders.
  for (const std::string& refused : {path("a/inner"), root().string(), path("to-a")}) {
    // Both names have to be in the same line. The ":" after the refused path matters for root(),
    // whose path begins the others too: without it, the line about "a/inner" would also match. The
    // ";" closes path("a") in the same way.
    bool named = false;
    for (const std::string& error : errors) {
      named |= error.find(refused + ":") != std::string::npos &&
               error.find(path("a") + ";") != std::string::npos;
    }
    EXPECT_TRUE(named) << refused << "\n" << result.err;
  }
  EXPECT_NE(result.err.find(path("missing") + ": no such folder"), std::string::npos);
  EXPECT_NE(result.err.find(path("file.txt") + ": not a folder"), std::string::npos);
  // "c" came after three refused arguments and is stored all the same, so an error does not end
  // the run or undo what was added.
  EXPECT_EQ(folders(), (std::vector<std::string>{path("a"), path("c")}));
}

TEST_F(CliFolders, RemoveTakesTheListedOrTheAbsoluteForm) {
  ASSERT_EQ(home_.run({"folders", "add", path("a"), path("b"), path("c")}).status, 0);

  // "b" is not how the folder is listed; it matches once it is made absolute against the working
  // folder, root().
  EXPECT_EQ(home_.run({"folders", "remove", "b"}, root()).status, 0);
  EXPECT_EQ(home_.run({"folders", "remove", path("a")}).status, 0);
  EXPECT_EQ(folders(), std::vector<std::string>{path("c")});

  // The folder was taken out just above, so a second removal is an error and leaves the list as it
  // was.
  const CliResult missing = home_.run({"folders", "remove", path("a")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "glifora-cli: " + path("a") + ": not a library folder\n");
  EXPECT_EQ(folders(), std::vector<std::string>{path("c")});
}

TEST_F(CliFolders, ListMarksUnreachableFolders) {
  ASSERT_EQ(home_.run({"folders", "add", path("b"), path("c")}).status, 0);
  // fs::remove can delete the folder because it is empty. The library still lists it in its old
  // place, with the marker after two spaces.
  fs::remove(root() / "b");
  EXPECT_EQ(folders(), (std::vector<std::string>{path("b") + "  (unreachable)", path("c")}));
}

}  // namespace
}  // namespace glifora::e2e
