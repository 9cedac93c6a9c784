/*
 * Finds the mount point holding a path by scanning the kernel's mount table for the longest mount
 * point that is the path or one of its parents. The path is opened before the table is read, since
 * opening can itself add an entry.
 */
#include "platform/mounts.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace glifora::platform {
namespace {

// The table escapes space, tab, line feed and backslash as three octal digits.
std::string unescaped(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string digits = field.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string::npos) {
        // For example, \040 is octal for 32, a space. Skipping three more characters here plus the
        // loop's own step passes the whole escape.
        out += static_cast<char>(std::stoi(digits, nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

bool isAtOrBelow(const std::string& path, const std::string& mountPoint) {
  // The slash test keeps /media/disk2 from counting as below /media/disk.
  return mountPoint == "/" || path == mountPoint ||
         (path.starts_with(mountPoint) && path[mountPoint.size()] == '/');
}

}  // namespace

std::string mountPointOf(const std::string& path) {
  // Only the side effect matters, so a failed open is ignored.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) ::close(fd);

  std::ifstream table("/proc/self/mountinfo");
  if (!table) return "";
  std::string deepest;
  std::string line;
  while (std::getline(table, line)) {
    // id parent major:minor root mount-point options [optional...] - type source ...
    std::istringstream fields(line);
    std::string id, parent, device, root, mountPoint, word;
    if (!(fields >> id >> parent >> device >> root >> mountPoint)) continue;
    // The number of optional fields varies, so skip to the lone dash; the type follows it.
    while (fields >> word && word != "-") {
    }
    std::string type;
    if (!(fields >> type) || type == "autofs") continue;
    mountPoint = unescaped(mountPoint);
    if (isAtOrBelow(path, mountPoint) && mountPoint.size() > deepest.size()) deepest = mountPoint;
  }
  return deepest;
}

}  // namespace glifora::platform
