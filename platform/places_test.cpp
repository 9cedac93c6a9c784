/*
 * Checks the folder lookups against environment variables that each test sets through a scoped
 * helper. Helpers in one scope are undone in reverse order, so nested or repeated settings of one
 * variable unwind to the value before the test.
 */
#include "platform/places.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace glifora::platform {
namespace {

// Sets an environment variable for one scope and puts the old value back.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // Copied into a string before the change below, since setenv or unsetenv may invalidate the
    // pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  // Empty when the variable was unset before, which the destructor restores by unsetting it, not
  // by setting an empty string.
  std::optional<std::string> old_;
};

TEST(Places, FollowXdgVariablesOnlyWhenAbsolute) {
  EnvVar home("HOME", "/home/ayse");
  {
    EnvVar data("XDG_DATA_HOME", "/veri");
    EnvVar config("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(dataHome(), "/veri");
    EXPECT_EQ(configHome(), "/home/ayse/.config");
  }
  EnvVar data("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(dataHome(), "/home/ayse/.local/share");
  EXPECT_EQ(homeDir(), "/home/ayse");
}

TEST(Places, RuntimeDirWithoutTheVariableIsPrivate) {
  EnvVar runtime("XDG_RUNTIME_DIR", nullptr);
  std::filesystem::path dir = runtimeDir();
  struct stat st {};
  // lstat does not follow a symbolic link, so a link to a directory would fail the S_ISDIR check.
  ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_uid, ::getuid());
  EXPECT_EQ(st.st_mode & 077, 0u);
  EnvVar set("XDG_RUNTIME_DIR", "/run/user/1000");
  EXPECT_EQ(runtimeDir(), "/run/user/1000");
}

}  // namespace
}  // namespace glifora::platform
