/*
 * Walks /proc once, keeps the numeric entries owned by the calling user and reads the comm of
 * each, so the list is a snapshot taken while processes come and go.
 */
#include "platform/processes.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>

namespace glifora::platform {

std::vector<std::string> runningProgramNames() {
  namespace fs = std::filesystem;
  std::vector<std::pair<long, std::string>> found;
  std::error_code ec;
  const uid_t me = ::getuid();
  // An error ends the walk without throwing: names found so far are still returned, none if /proc
  // cannot be opened.
  for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    long pid = 0;
    auto [rest, err] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (err != std::errc() || rest != name.data() + name.size()) continue;
    // Another user's programs read another session's fonts.
    struct stat st {};
    if (::stat(it->path().c_str(), &st) != 0 || st.st_uid != me) continue;
    std::ifstream comm(it->path() / "comm");
    std::string program;
    if (!std::getline(comm, program) || program.empty()) continue;  // gone meanwhile
    found.emplace_back(pid, std::move(program));
  }
  // The pid is kept as a number for this: 99 sorts before 100, which as text would be reversed.
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  names.reserve(found.size());
  for (auto& [pid, program] : found) names.push_back(std::move(program));
  return names;
}

}  // namespace glifora::platform
