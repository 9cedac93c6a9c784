/*
 * Reads a regular file whole and takes its identity from the same open descriptor, so bytes and
 * identity belong together even when the path is renamed over during the read.
 */
#include "platform/stored_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/regular_file.hpp"

namespace glifora::platform {

namespace {

FileIdentity identityOf(const struct stat& st) {
  // Seconds and nanoseconds join in one number: 2 s and 5 ns give 2'000'000'005.
  return {st.st_dev, st.st_ino, static_cast<std::int64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

}  // namespace

std::optional<FileIdentity> fileIdentity(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return identityOf(st);
}

std::optional<StoredFile> readStoredFile(const std::string& path, std::size_t padding) {
  FileDescriptor fd = openRegularFile(path);
  if (!fd) return std::nullopt;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return std::nullopt;
  StoredFile file{identityOf(st), {}};
  const auto size = static_cast<std::size_t>(st.st_size);
  // Reserving before the resize leaves the padding as spare capacity; shrinking later keeps it.
  file.bytes.reserve(size + padding);
  file.bytes.resize(size);
  std::size_t done = 0;
  // A read may return fewer bytes than asked, so it continues at `done`; bytes appended after the
  // fstat are not read.
  while (done < size) {
    const ssize_t n = ::read(fd.get(), file.bytes.data() + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;  // shortened under us; what was read is all there is
    done += static_cast<std::size_t>(n);
  }
  file.bytes.resize(done);
  return file;
}

}  // namespace glifora::platform
