/*
 * Tries the opening and copying functions on real entries in a temporary folder: plain files, a
 * link, a pipe, a socket and a folder. The fixture gives each test a fresh folder and removes it
 * with its contents afterwards. Results are judged by return values and by what the folder holds
 * at the end, and the pipes are also asked whether a reader ever opened them.
 */
#include "platform/regular_file.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/mapped_file.hpp"
#include "platform/test_mounts.hpp"

namespace glifora::platform {
namespace {

namespace fs = std::filesystem;

class RegularFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "glifora-regular-XXXXXX").string();
    // mkdtemp fills in the X's inside the buffer it is given and returns a pointer to it, so the
    // path is copied into the member before the local string goes.
    folder_ = ::mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path write(const std::string& name, const std::string& content) {
    std::ofstream(folder_ / name, std::ios::binary) << content;
    return folder_ / name;
  }
  std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path folder_;
};

TEST_F(RegularFile, OnlyRegularFilesAreOpenedAndNothingElseWaits) {
  const fs::path file = write("font.ttf", "bytes");
  fs::create_symlink(file, folder_ / "link.ttf");
  TestFifo pipe(folder_ / "pipe.ttf");
  ASSERT_TRUE(pipe.made());
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (folder_ / "socket.ttf").string();
  // Strictly shorter, because copy() writes no terminator: the zeroed byte after the path has to
  // end it.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  struct Case {
    fs::path path;
    bool opens;
  };
  const Case cases[] = {{file, true},           {folder_ / "link.ttf", true},
                        {pipe.path(), false},   {socketPath, false},
                        {"/dev/null", false},   {folder_, false},
                        {folder_ / "no.ttf", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(bool(openRegularFile(c.path.string())), c.opens) << c.path;
    EXPECT_EQ(bool(MappedFile::open(c.path.string(), false)), c.opens) << c.path;
  }
  // A refusal after opening would return the same false, so the pipe itself has to tell; asked
  // after the loop, this covers both openers.
  EXPECT_FALSE(pipe.openedForReading());
  ::close(sock);
}

TEST_F(RegularFile, CopyGoesToANewNameOnlyAndLeavesNothingElse) {
  const fs::path source = write("source.ttf", std::string(200000, 'f'));
  const fs::path existing = write("taken.ttf", "the user's own");
  TestFifo pipe(folder_ / "pipe.ttf");

  EXPECT_TRUE(copyToNewFile(source.string(), (folder_ / "copy.ttf").string()));
  EXPECT_EQ(read(folder_ / "copy.ttf"), read(source));
  EXPECT_EQ(fs::status(folder_ / "copy.ttf").permissions(), fs::status(source).permissions());
  EXPECT_FALSE(copyToNewFile(source.string(), existing.string()));
  EXPECT_EQ(read(existing), "the user's own");
  EXPECT_FALSE(copyToNewFile(pipe.path().string(), (folder_ / "from-pipe.ttf").string()));
  EXPECT_FALSE(copyToNewFile((folder_ / "no.ttf").string(), (folder_ / "none.ttf").string()));
  EXPECT_FALSE(pipe.openedForReading());

  // The iterator skips only the dot and dot-dot entries, so a leftover hidden temporary file would
  // show up here, as would a target of a failed copy.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"copy.ttf", "pipe.ttf", "source.ttf", "taken.ttf"}));
}

TEST_F(RegularFile, CopyThatRunsOutOfSpaceLeavesNothing) {
  const fs::path source = write("source.ttf", std::string(200000, 'f'));
  fs::create_directory(folder_ / "small");
  // 64k is 65536 bytes, less than a third of the 200000 in the source, so the copy cannot fit.
  TestTmpfs small(folder_ / "small", "size=64k");
  if (!small.mounted()) GTEST_SKIP() << small.error();
  EXPECT_FALSE(copyToNewFile(source.string(), (folder_ / "small" / "copy.ttf").string()));
  EXPECT_TRUE(fs::is_empty(folder_ / "small"));
}

}  // namespace
}  // namespace glifora::platform
