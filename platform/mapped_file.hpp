// A file mapped read-only into memory. The bytes stay valid while the object
// lives. Reading past the end of a file that shrank under the mapping would
// raise SIGBUS; every mapping made here is guarded instead: such pages read
// as zeros, so a document truncated while it is scanned gives what can still
// be read rather than killing the program.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace glifora::platform {

class MappedFile {
 public:
  // Nothing when the path is not a regular file (a named pipe is refused,
  // never waited for) or cannot be opened or mapped. An empty file maps to
  // no bytes. `populate` maps every page at once, which is cheaper than one
  // fault per page for a file read whole.
  static std::optional<MappedFile> open(const std::string& path, bool populate);

  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

 private:
  MappedFile(void* data, std::size_t size) : data_(data), size_(size) {}
  void release();
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace glifora::platform
