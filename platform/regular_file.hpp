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
#include <utility>
#include <vector>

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
  // Gives up ownership: the caller closes the returned descriptor.
  int release() { return std::exchange(fd_, -1); }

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

// Files that appear together or not at all. Each is written under a hidden
// temporary name in its target's folder (fontconfig and the scanner skip
// hidden names, so nobody takes half a file for a font); `commit` flushes
// every one to disk and only then renames each over its target. Whatever was
// not committed is removed when the object goes, so a failed batch leaves the
// targets as they were, earlier files of the same names included.
class StagedFiles {
 public:
  StagedFiles() = default;
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;
  ~StagedFiles();

  // A new temporary file that `commit` will move to `target`; the descriptor
  // to write its bytes to, owned by this object; -1 when it cannot be made.
  // A new file gets the usual mode (0666 less the umask); a file it replaces
  // keeps its mode.
  int add(const std::string& target);

  // Moves every staged file into place. False, with nothing renamed, when any
  // cannot be flushed; false when a rename fails (the files before it are
  // already in place, whole). Either way no temporary file is left.
  bool commit();

 private:
  struct Staged {
    FileDescriptor fd;
    std::string temporary;
    std::string target;
  };
  void discard();
  std::vector<Staged> staged_;
};

// Replaces `target` with `bytes` so that a reader sees either the old or the
// new file whole: one staged file (above). On failure the old file stays and
// nothing is left.
bool writeFileAtomically(const std::string& target, std::string_view bytes);

// Removes the temporaries that staged files of a process killed before its
// commit left in `folder` (the killed process never removes them itself).
// Only for a folder whose every writer holds one lock while it stages, and
// only with that lock held: then no temporary there is anybody's work.
void removeLeftTemporaries(const std::string& folder);

}  // namespace glifora::platform
