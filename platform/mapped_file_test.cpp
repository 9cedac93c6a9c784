/*
 * Checks which paths can be mapped and what a mapping returns once its file has been cut short.
 * The files carry the process id in their names, so parallel runs do not collide.
 */
#include "platform/mapped_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace glifora::platform {
namespace {

TEST(MappedFile, MapsRegularFilesOnly) {
  const auto folder = std::filesystem::temp_directory_path();
  EXPECT_FALSE(MappedFile::open(folder.string(), false));
  EXPECT_FALSE(MappedFile::open((folder / "glifora-no-such-file").string(), false));

  const auto empty = folder / ("glifora-empty-" + std::to_string(::getpid()));
  std::ofstream(empty).close();
  auto mapped = MappedFile::open(empty.string(), false);
  ASSERT_TRUE(mapped);
  EXPECT_TRUE(mapped->bytes().empty());
  std::filesystem::remove(empty);
}

TEST(MappedFile, FileThatShrinksUnderTheMappingReadsAsZeros) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("glifora-shrinks-" + std::to_string(::getpid()));
  // Five blocks of 4096 bytes, 20480 in all, so that whole pages lie beyond the later cut.
  const std::string content(5 * 4096, 'x');
  std::ofstream(path, std::ios::binary) << content;
  auto mapped = MappedFile::open(path.string(), false);
  ASSERT_TRUE(mapped);
  ASSERT_EQ(mapped->bytes().size(), content.size());

  std::filesystem::resize_file(path, 4096);
  const std::string_view bytes = mapped->bytes();
  EXPECT_EQ(bytes[10], 'x');
  // Offset 12295 is in the fourth block, past the new end at 4096; the view still spans the
  // original 20480 bytes.
  EXPECT_EQ(bytes[3 * 4096 + 7], '\0');
  EXPECT_EQ(bytes.back(), '\0');
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace glifora::platform
