/*
 * Follows one folder's mount point before, during and after a file system is mounted over its
 * parent. Where mounting is not possible, the test is skipped after the first checks.
 */
#include "platform/mounts.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/test_mounts.hpp"

namespace glifora::platform {
namespace {

namespace fs = std::filesystem;

TEST(Mounts, MountPointFollowsTheFileSystemThatHoldsThePath) {
  std::string pattern = (fs::temp_directory_path() / "glifora-mounts-XXXXXX").string();
  // Temporary folders may be reached through links, and `mountPointOf` compares text, so the path
  // is resolved first.
  const fs::path root = fs::canonical(::mkdtemp(pattern.data()));
  const fs::path point = root / "a disk";  // the table escapes the space
  fs::create_directories(point / "Fonts");
  const std::string outside = mountPointOf(root.string());
  ASSERT_FALSE(outside.empty());
  EXPECT_EQ(mountPointOf((point / "Fonts").string()), outside);
  {
    TestTmpfs disk(point);
    if (!disk.mounted()) GTEST_SKIP() << disk.error();
    // The mount hides the folder made earlier, so the new file system needs its own.
    fs::create_directory(point / "Fonts");
    EXPECT_EQ(mountPointOf(point.string()), point.string());
    EXPECT_EQ(mountPointOf((point / "Fonts").string()), point.string());
    disk.unmount();
    EXPECT_EQ(mountPointOf((point / "Fonts").string()), outside) << "the folder beneath";
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace glifora::platform
