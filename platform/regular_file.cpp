#include "platform/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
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

// A new hidden file in `folder` for bytes on their way to another name:
// dot-prefixed and without a font extension, so that neither fontconfig nor
// a scan takes the half-written file for a font. The umask applies to the
// usual 0666. Empty when no file can be made there.
struct Temporary {
  FileDescriptor fd;
  std::string path;
};

constexpr char kTemporaryPrefix[] = ".glifora-";
constexpr std::size_t kTemporaryLetters = 8;

Temporary createTemporary(const std::filesystem::path& folder) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  const std::filesystem::path base = folder.empty() ? "." : folder;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = kTemporaryPrefix;
    for (std::size_t i = 0; i < kTemporaryLetters; ++i) {
      name += kLetters[random() % (sizeof kLetters - 1)];
    }
    std::string path = (base / name).string();
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
    if (fd) return {std::move(fd), std::move(path)};
    if (errno != EEXIST) break;
  }
  return {};
}

// Flushes the bytes to disk and closes; false when either fails (network file
// systems may report a failed write only when closing).
bool flushAndClose(FileDescriptor& fd) {
  const bool synced = ::fsync(fd.get()) == 0;
  const bool closed = ::close(fd.release()) == 0;
  return synced && closed;
}

// Makes renames in `folder` survive a crash; file systems that cannot sync a
// folder are no reason to fail.
void syncFolder(const std::filesystem::path& folder) {
  FileDescriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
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
  const std::filesystem::path folder = std::filesystem::path(target).parent_path();
  Temporary temporary = createTemporary(folder);
  if (!temporary.fd) return false;
  bool ok = copyBytes(in.get(), temporary.fd.get()) && ::fchmod(temporary.fd.get(), st.st_mode & 0777) == 0;
  ok = flushAndClose(temporary.fd) && ok;
  ok = ok && renameNoReplace(temporary.path, target);
  if (!ok) ::unlink(temporary.path.c_str());
  if (ok) syncFolder(folder);
  return ok;
}

StagedFiles::~StagedFiles() { discard(); }

int StagedFiles::add(const std::string& target) {
  Temporary temporary = createTemporary(std::filesystem::path(target).parent_path());
  if (!temporary.fd) return -1;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(temporary.fd.get(), st.st_mode & 0777);
  staged_.push_back({std::move(temporary.fd), std::move(temporary.path), target});
  return staged_.back().fd.get();
}

bool StagedFiles::commit() {
  bool ok = true;
  for (Staged& file : staged_) ok = flushAndClose(file.fd) && ok;
  std::set<std::filesystem::path> folders;
  for (Staged& file : staged_) {
    if (!ok) break;
    ok = ::rename(file.temporary.c_str(), file.target.c_str()) == 0;
    if (!ok) break;
    file.temporary.clear();
    folders.insert(std::filesystem::path(file.target).parent_path());
  }
  for (const std::filesystem::path& folder : folders) syncFolder(folder);
  discard();
  return ok;
}

void StagedFiles::discard() {
  for (Staged& file : staged_) {
    if (!file.temporary.empty()) ::unlink(file.temporary.c_str());
  }
  staged_.clear();
}

bool writeFileAtomically(const std::string& target, std::string_view bytes) {
  StagedFiles file;
  const int fd = file.add(target);
  return fd >= 0 && writeAll(fd, bytes.data(), bytes.size()) && file.commit();
}

void removeLeftTemporaries(const std::string& folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code own;
    if (name.size() != sizeof kTemporaryPrefix - 1 + kTemporaryLetters ||
        !name.starts_with(kTemporaryPrefix) ||
        !std::filesystem::is_regular_file(it->symlink_status(own))) {
      continue;
    }
    std::filesystem::remove(it->path(), own);
  }
}

}  // namespace glifora::platform
