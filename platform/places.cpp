#include "platform/places.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace glifora::platform {
namespace fs = std::filesystem;

namespace {

// An XDG variable counts only when it holds an absolute path.
fs::path fromEnv(const char* name) {
  const char* v = std::getenv(name);
  if (v && v[0] == '/') return fs::path(v);
  return {};
}

}  // namespace

fs::path homeDir() {
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h);
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return fs::path(pw->pw_dir);
  return fs::path("/");
}

fs::path dataHome() {
  fs::path p = fromEnv("XDG_DATA_HOME");
  return p.empty() ? homeDir() / ".local" / "share" : p;
}

fs::path configHome() {
  fs::path p = fromEnv("XDG_CONFIG_HOME");
  return p.empty() ? homeDir() / ".config" : p;
}

fs::path runtimeDir() {
  fs::path p = fromEnv("XDG_RUNTIME_DIR");
  if (!p.empty()) return p;
  // Without a runtime folder, a folder of our own that only this user may
  // enter. Another user could have made the name first: then it is not ours
  // and a fresh private folder is made instead.
  fs::path own = fs::temp_directory_path() / ("glifora-runtime-" + std::to_string(getuid()));
  ::mkdir(own.c_str(), 0700);
  struct stat st {};
  if (::lstat(own.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
      (st.st_mode & 077) == 0) {
    return own;
  }
  std::string fresh = (fs::temp_directory_path() / "glifora-runtime-XXXXXX").string();
  if (::mkdtemp(fresh.data())) return fs::path(fresh);
  return own;
}

}  // namespace glifora::platform
