// Reading and copying files that come from outside (font files, documents)
// without ever opening anything but a regular file.
//
// A path with a font or document name may be a named pipe, a device or a
// socket. Opening a pipe for reading waits until some process writes to it,
// which may be never, and opening a device can have effects of its own, so
// such paths are refused before they are opened; the check is made again on
// the opened descriptor, so a path swapped in between cannot slip through.
#pragma once

#include <string>
#include <string_view>

namespace glifora::platform {

// An open file descriptor, closed when the object goes.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The regular file at `path` (links followed) open for reading; an empty
// descriptor when the path is anything else or cannot be opened. Never waits.
FileDescriptor openRegularFile(const std::string& path);

// Copies the regular file `source` to `target`, which must not exist yet.
// The bytes are written under a hidden name in the target's folder (no font
// program picks it up) and renamed into place only when complete, so a copy
// that fails half-way (a full disk, an I/O error) leaves nothing behind.
// False on any failure, and when `target` exists (it is left untouched).
bool copyToNewFile(const std::string& source, const std::string& target);

// Replaces `target` with `bytes` so that a reader sees either the old or the
// new file whole: written under a temporary name beside it, flushed to disk
// and renamed over it. On failure the old file stays and nothing is left.
bool writeFileAtomically(const std::string& target, std::string_view bytes);

}  // namespace glifora::platform
