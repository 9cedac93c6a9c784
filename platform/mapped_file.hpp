// A file mapped read-only into memory. The bytes stay valid while the object
// lives; a file that shrinks under the mapping is the caller's risk, so use
// it for files this program owns or reads once and quickly.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace glifora::platform {

class MappedFile {
 public:
  // Nothing when the file cannot be opened or mapped. An empty file maps to
  // no bytes. `populate` maps every page at once, which is cheaper than one
  // fault per page for a file that will be read whole.
  static std::optional<MappedFile> open(const std::string& path, bool populate);

  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

 private:
  MappedFile(void* data, std::size_t size) : data_(data), size_(size) {}
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace glifora::platform
