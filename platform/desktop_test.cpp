#include "platform/desktop.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/test_mounts.hpp"
#include "platform/user_language.hpp"

namespace glifora::platform {
namespace {

namespace fs = std::filesystem;

// XDG_CONFIG_HOME in a temporary folder while it lives.
class TempConfig {
 public:
  TempConfig() {
    std::string pattern = (fs::temp_directory_path() / "glifora-desktop-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  }
  ~TempConfig() {
    if (old_.empty()) {
      ::unsetenv("XDG_CONFIG_HOME");
    } else {
      ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    }
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
  std::string old_;
};

TEST(Autostart, EntryIsWrittenReadAndRemoved) {
  TempConfig temp;
  EXPECT_FALSE(autostartEnabled());
  std::string program = (temp.root() / "bir yer/50% \"glifora\"").string();
  ASSERT_TRUE(setAutostart(true, {program, "--login-item"}));
  EXPECT_TRUE(autostartEnabled());
  EXPECT_EQ(autostartFile(), (temp.root() / "config/autostart/glifora.desktop").string());

  // The command reads back through the desktop-entry rules as it was given.
  g_autoptr(GKeyFile) kf = g_key_file_new();
  ASSERT_TRUE(g_key_file_load_from_file(kf, autostartFile().c_str(), G_KEY_FILE_NONE, nullptr));
  g_autofree char* exec = g_key_file_get_string(kf, "Desktop Entry", "Exec", nullptr);
  ASSERT_TRUE(exec);
  std::string tek;  // %% → %
  for (const char* p = exec; *p; ++p) {
    tek += *p;
    if (*p == '%' && p[1] == '%') ++p;
  }
  gchar** argv = nullptr;
  ASSERT_TRUE(g_shell_parse_argv(tek.c_str(), nullptr, &argv, nullptr));
  ASSERT_TRUE(argv[0] && argv[1] && !argv[2]);
  EXPECT_EQ(std::string(argv[0]), program);
  EXPECT_EQ(std::string(argv[1]), "--login-item");
  g_strfreev(argv);

  // An entry the user switched off in the desktop settings counts as off.
  g_key_file_set_boolean(kf, "Desktop Entry", "X-GNOME-Autostart-enabled", FALSE);
  g_key_file_save_to_file(kf, autostartFile().c_str(), nullptr);
  EXPECT_FALSE(autostartEnabled());

  ASSERT_TRUE(setAutostart(false, {}));
  EXPECT_FALSE(autostartEnabled());
  EXPECT_TRUE(setAutostart(false, {})) << "removing a missing entry is fine";
}

// A file system mounted anywhere, not only a volume the desktop shows,
// reaches the watcher: library folders live under /mnt and /srv too.
TEST(VolumeMounts, AnyMountReachesTheWatcher) {
  TempConfig temp;
  const fs::path point = temp.root() / "mnt";
  fs::create_directories(point);
  // The watcher outlives the test; the count it adds to must as well.
  auto changes = std::make_shared<int>(0);
  watchVolumeMounts([changes] { ++*changes; });
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  *changes = 0;
  TestTmpfs tmpfs(point);
  if (!tmpfs.mounted()) GTEST_SKIP() << tmpfs.error();
  // Bounded so that a missed change fails instead of hanging.
  bool timedOut = false;
  const guint timer = g_timeout_add_seconds(
      10, +[](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &timedOut);
  while (*changes == 0 && !timedOut) g_main_context_iteration(nullptr, TRUE);
  if (!timedOut) g_source_remove(timer);
  EXPECT_GT(*changes, 0);
}

TEST(UserLanguage, FromLanguageAndLocale) {
  const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* n : names) ::unsetenv(n);
  EXPECT_TRUE(preferredLanguages().empty());
  EXPECT_EQ(userRegion(), "");
  ::setenv("LANGUAGE", "de_AT:C::tr", 1);
  ::setenv("LANG", "en_GB.UTF-8@euro", 1);
  EXPECT_EQ(preferredLanguages(), (std::vector<std::string>{"de-AT", "tr", "en-GB"}));
  EXPECT_EQ(userRegion(), "GB");
  ::setenv("LC_MESSAGES", "tr_TR.UTF-8", 1);
  EXPECT_EQ(userRegion(), "TR");
  ::setenv("LC_ALL", "POSIX", 1);
  EXPECT_EQ(preferredLanguages(), (std::vector<std::string>{"de-AT", "tr"}));
  EXPECT_EQ(userRegion(), "");
  for (const char* n : names) ::unsetenv(n);
}

}  // namespace
}  // namespace glifora::platform
