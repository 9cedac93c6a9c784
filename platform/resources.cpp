/*
 * Looks for the data folder in a fixed order, starting from the environment and then the running
 * program's own location.
 */
#include "platform/resources.hpp"

#include <cstdlib>

namespace glifora::platform {
namespace fs = std::filesystem;

fs::path executablePath() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe;
}

fs::path resourceDir() {
  // An empty value counts as unset; any other is returned without checking that the folder exists.
  if (const char* v = std::getenv("GLIFORA_RESOURCES"); v && *v) return fs::path(v);
  fs::path exe = executablePath();
  std::error_code ec;
  if (!exe.empty()) {
    fs::path prefix = exe.parent_path().parent_path();
    if (fs::is_directory(prefix / "resources", ec)) return prefix / "resources";
    if (fs::is_directory(prefix / "share" / "glifora", ec)) return prefix / "share" / "glifora";
  }
  return fs::path("/usr/share/glifora");
}

}  // namespace glifora::platform
