// Reading a file that other processes replace whole (by renaming a new file
// over it), together with a cheap identity of what was read, so that a
// reader can tell later, with one stat, whether the file was replaced since.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace glifora::platform {

// Device, inode, size and modification time in nanoseconds. A replaced file
// gets a new inode, so two versions with equal size and time still differ.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path` now (links followed); nothing when
// there is no file there or it cannot be examined.
std::optional<FileIdentity> fileIdentity(const std::string& path);

struct StoredFile {
  FileIdentity identity;  // of the very file the bytes came from
  // The whole content; its capacity exceeds its size by at least the
  // padding asked for, which parsers that read ahead need.
  std::string bytes;
};

// Reads the regular file at `path` whole; nothing when it is missing, not a
// regular file or unreadable.
std::optional<StoredFile> readStoredFile(const std::string& path, std::size_t padding = 0);

}  // namespace glifora::platform
