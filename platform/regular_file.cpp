#include "platform/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

namespace glifora::platform {
namespace {

constexpr std::size_t kCopyChunk = 1 << 16;

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool copyBytes(int from, int to) {
  std::vector<char> buffer(kCopyChunk);
  for (;;) {
    const ssize_t n = ::read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!writeAll(to, buffer.data(), static_cast<std::size_t>(n))) return false;
  }
}

// Renames `from` to `to` unless `to` exists. File systems that do not know
// the no-replace flag (NFS among them) get a hard link, which fails on an
// existing name just the same.
bool renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

FileDescriptor openRegularFile(const std::string& path) {
  // The path is looked at first, so a device is never opened at all.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  // Non-blocking, so a pipe put there since is opened without waiting and
  // then refused.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return {};
  return fd;
}

bool copyToNewFile(const std::string& source, const std::string& target) {
  const FileDescriptor in = openRegularFile(source);
  struct stat st {};
  if (!in || ::fstat(in.get(), &st) != 0) return false;
  // Dot-prefixed and without a font extension: fontconfig skips hidden
  // names, so the half-written file is never taken for a font.
  std::filesystem::path folder = std::filesystem::path(target).parent_path();
  if (folder.empty()) folder = ".";
  std::string temporary = (folder / ".glifora-copy-XXXXXX").string();
  const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (out < 0) return false;
  bool ok = copyBytes(in.get(), out) && ::fchmod(out, st.st_mode & 0777) == 0 &&
            ::fsync(out) == 0;
  // Network file systems may report a failed write only when closing.
  ok = ::close(out) == 0 && ok;
  ok = ok && renameNoReplace(temporary, target);
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

bool writeFileAtomically(const std::string& target, std::string_view bytes) {
  std::string temporary = target + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace glifora::platform
