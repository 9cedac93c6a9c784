#include "platform/stored_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace glifora::platform {
namespace {

namespace fs = std::filesystem;

// A file replaced by renaming is told apart from the one read before, even
// with the same size and content; an untouched one is not.
TEST(StoredFile, IdentityFollowsReplacement) {
  const fs::path dir = fs::temp_directory_path() / ("stored-file-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "f.json").string();
  std::ofstream(path) << "[1,2]";

  const auto read = readStoredFile(path, 64);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->bytes, "[1,2]");
  EXPECT_GE(read->bytes.capacity(), read->bytes.size() + 64);
  EXPECT_EQ(fileIdentity(path), read->identity);

  std::ofstream(dir / "new") << "[1,2]";
  fs::rename(dir / "new", path);
  EXPECT_NE(fileIdentity(path), read->identity);

  EXPECT_FALSE(fileIdentity((dir / "missing").string()));
  EXPECT_FALSE(readStoredFile((dir / "missing").string()));
  EXPECT_FALSE(fileIdentity(dir.string()));  // a folder is no stored file
  fs::remove_all(dir);
}

}  // namespace
}  // namespace glifora::platform
