#include "platform/regular_file.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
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

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

TEST_F(RegularFile, StagedFilesAppearTogetherOrNotAtAll) {
  const fs::path a = write("a.ttf", "old a"), b = write("b.ttf", "old b");
  fs::permissions(b, fs::perms::owner_read | fs::perms::owner_write);
  const fs::path c = folder_ / "c.ttf";
  auto stage = [&](StagedFiles& files, const fs::path& target, const std::string& bytes) {
    const int fd = files.add(target.string());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  };
  {
    // Given up before the commit: the old files stay, nothing else is left.
    StagedFiles files;
    stage(files, a, "new a");
    stage(files, c, "new c");
    EXPECT_EQ(namesIn(folder_).size(), 4u);  // two hidden temporaries beside a and b
  }
  EXPECT_EQ(namesIn(folder_), (std::set<std::string>{"a.ttf", "b.ttf"}));
  EXPECT_EQ(read(a), "old a");

  StagedFiles files;
  stage(files, a, "new a");
  stage(files, b, "new b");
  stage(files, c, "new c");
  EXPECT_EQ(read(a), "old a");
  ASSERT_TRUE(files.commit());
  EXPECT_EQ(namesIn(folder_), (std::set<std::string>{"a.ttf", "b.ttf", "c.ttf"}));
  EXPECT_EQ(read(a) + read(b) + read(c), "new anew bnew c");
  // A replaced file keeps its mode; a new one gets the usual one.
  EXPECT_EQ(fs::status(b).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(fs::status(c).permissions(), fs::perms(0666 & ~mask));
}

// A process killed between staging and committing leaves its temporary;
// the next writer holding the folder's lock removes it, and nothing else.
TEST_F(RegularFile, TemporariesOfAKilledWriterAreRemovedAndNothingElse) {
  const fs::path index = write("dizin.json", "[]");
  write(".gizli", "kept");
  write(".glifora-yarim", "kept: not a temporary's name");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    StagedFiles files;
    const int fd = files.add(index.string());
    const bool wrote = fd >= 0 && ::write(fd, "[1", 2) == 2;
    ::_exit(wrote ? 0 : 1);  // dies with the temporary in place, as a killed process does
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(namesIn(folder_).size(), 4u);
  removeLeftTemporaries(folder_.string());
  EXPECT_EQ(namesIn(folder_), (std::set<std::string>{"dizin.json", ".gizli", ".glifora-yarim"}));
  EXPECT_EQ(read(index), "[]");
}

TEST_F(RegularFile, AtomicWriteReplacesWholeOrLeavesTheOldFile) {
  const fs::path settings = write("ayarlar.json", "{}");
  EXPECT_TRUE(writeFileAtomically(settings.string(), "{\"a\":1}"));
  EXPECT_EQ(read(settings), "{\"a\":1}");
  EXPECT_FALSE(writeFileAtomically((folder_ / "missing" / "x.json").string(), "x"));
  fs::create_directory(folder_ / "small");
  TestTmpfs small(folder_ / "small", "size=64k");
  if (small.mounted()) {
    const fs::path full = folder_ / "small" / "catalog.bin";
    ASSERT_TRUE(writeFileAtomically(full.string(), "old"));
    EXPECT_FALSE(writeFileAtomically(full.string(), std::string(200000, 'x')));
    EXPECT_EQ(read(full), "old");
    EXPECT_EQ(namesIn(folder_ / "small"), std::set<std::string>{"catalog.bin"});
  }
  EXPECT_EQ(namesIn(folder_), (std::set<std::string>{"ayarlar.json", "small"}));
}

}  // namespace
}  // namespace glifora::platform
