/*
 * Exercises the desktop services against the real GLib and GTK: the login item, the mount watcher,
 * the language variables, the live menu bar and Exec quoting. Tests that need files work in a
 * temporary folder set up by TempConfig, which also keeps the user's own autostart entry out of
 * reach. The mount and menu tests skip themselves where a tmpfs cannot be mounted or there is no
 * display. Environment variables belong to the whole process, so these tests must not run side by
 * side in threads.
 */
#include "platform/desktop.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/desktop_app.hpp"
#include "platform/desktop_entry.hpp"
#include "platform/test_mounts.hpp"
#include "platform/user_language.hpp"

namespace glifora::platform {
namespace {

namespace fs = std::filesystem;

// XDG_CONFIG_HOME in a temporary folder while it lives.
class TempConfig {
 public:
  TempConfig() {
    // mkdtemp writes the final name over the X's, so it needs a string it may change. The "config"
    // folder inside is not made here; the code under test has to create it.
    std::string pattern = (fs::temp_directory_path() / "glifora-desktop-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  }
  ~TempConfig() {
    // Empty stands for a variable that was unset or set to nothing, which the XDG rules treat
    // alike.
    if (old_.empty()) {
      ::unsetenv("XDG_CONFIG_HOME");
    } else {
      ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    }
    std::error_code ec;
    // The error code keeps a failed removal from throwing out of the destructor.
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
  // The space, the percent sign and the quotes each need a different rule of the Exec format.
  std::string program = (temp.root() / "bir yer/50% \"glifora\"").string();
  ASSERT_TRUE(setAutostart(true, {program, "--login-item"}));
  EXPECT_TRUE(autostartEnabled());
  EXPECT_EQ(autostartFile(), (temp.root() / "config/autostart/glifora.desktop").string());

  // The command reads back through the desktop-entry rules as it was given.
  g_autoptr(GKeyFile) kf = g_key_file_new();
  ASSERT_TRUE(g_key_file_load_from_file(kf, autostartFile().c_str(), G_KEY_FILE_NONE, nullptr));
  // Reading the string already undoes the key file's own escapes; the doubled percent signs and
  // the quoting remain.
  g_autofree char* exec = g_key_file_get_string(kf, "Desktop Entry", "Exec", nullptr);
  ASSERT_TRUE(exec);
  std::string tek;  // %% → %
  // Skips the second sign of a pair, so 50%% becomes 50%.
  for (const char* p = exec; *p; ++p) {
    tek += *p;
    if (*p == '%' && p[1] == '%') ++p;
  }
  gchar** argv = nullptr;
  // Inside double quotes the shell's backslash rules cover the characters Exec escapes, so GLib's
  // shell parser can check the quoting.
  ASSERT_TRUE(g_shell_parse_argv(tek.c_str(), nullptr, &argv, nullptr));
  ASSERT_TRUE(argv[0] && argv[1] && !argv[2]);
  EXPECT_EQ(std::string(argv[0]), program);
  EXPECT_EQ(std::string(argv[1]), "--login-item");
  g_strfreev(argv);

  // An entry the user switched off in the desktop settings counts as off.
  g_key_file_set_boolean(kf, "Desktop Entry", "X-GNOME-Autostart-enabled", FALSE);
  // `kf` still holds the entry as loaded, so the saved file differs from the written one in this
  // key alone.
  g_key_file_save_to_file(kf, autostartFile().c_str(), nullptr);
  EXPECT_FALSE(autostartEnabled());

  // Switching off deletes the file, including the user's own setting in it; the second call finds
  // nothing to delete and still succeeds.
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
  // Handles events already waiting, so that the count reset below starts from a quiet loop.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  *changes = 0;
  // Declared after `temp` and so destroyed before it: the mount object goes first, then the folder
  // that holds its mount point.
  TestTmpfs tmpfs(point);
  if (!tmpfs.mounted()) GTEST_SKIP() << tmpfs.error();
  // Bounded so that a missed change fails instead of hanging.
  bool timedOut = false;
  // The loop below blocks until something happens; this timer wakes it when no mount change
  // arrives.
  const guint timer = g_timeout_add_seconds(
      10, +[](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &timedOut);
  while (*changes == 0 && !timedOut) g_main_context_iteration(nullptr, TRUE);
  // A timer that fired has removed itself, and GLib complains about removing an unknown source.
  // One still pending must go, as it points at a local variable.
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
  // C and the empty item are dropped, de_AT gets a hyphen, and LANG comes last without its codeset
  // and modifier.
  EXPECT_EQ(preferredLanguages(), (std::vector<std::string>{"de-AT", "tr", "en-GB"}));
  EXPECT_EQ(userRegion(), "GB");
  ::setenv("LC_MESSAGES", "tr_TR.UTF-8", 1);
  // LC_MESSAGES goes before LANG, so the region changes from GB to TR.
  EXPECT_EQ(userRegion(), "TR");
  ::setenv("LC_ALL", "POSIX", 1);
  // LC_ALL overrides both others, and POSIX names neither a language nor a region. LANGUAGE still
  // supplies its two, which is why the list is not empty.
  EXPECT_EQ(preferredLanguages(), (std::vector<std::string>{"de-AT", "tr"}));
  EXPECT_EQ(userRegion(), "");
  for (const char* n : names) ::unsetenv(n);
}

// The top-level titles of the menu bar that GTK drew in a window.
std::vector<std::string> menuBarTitles(GtkWidget* window) {
  std::vector<std::string> titles;
  // Widgets still to visit; the search ends at the first menu bar it meets, and a window without
  // one gives an empty list.
  std::vector<GtkWidget*> todo{window};
  while (!todo.empty()) {
    GtkWidget* w = todo.back();
    todo.pop_back();
    if (GTK_IS_MENU_BAR(w)) {
      // The automatic free releases the list alone; the widgets in it still belong to their
      // container.
      g_autoptr(GList) items = gtk_container_get_children(GTK_CONTAINER(w));
      for (GList* i = items; i; i = i->next) {
        if (GTK_IS_MENU_ITEM(i->data)) titles.push_back(gtk_menu_item_get_label(GTK_MENU_ITEM(i->data)));
      }
      return titles;
    }
    if (GTK_IS_CONTAINER(w)) {
      g_autoptr(GList) children = gtk_container_get_children(GTK_CONTAINER(w));
      for (GList* c = children; c; c = c->next) todo.push_back(GTK_WIDGET(c->data));
    }
  }
  return titles;
}

TEST(MenuBar, AWindowAlreadyOpenShowsTheReplacedMenus) {
  if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
  std::vector<std::string> before, after;
  DesktopApp::Handlers handlers;
  // The handler is written before the application exists, so it reaches it through this pointer,
  // which is set before `run`.
  DesktopApp* self = nullptr;
  handlers.activate = [&] {
    DesktopApp& app = *self;
    app.addAction("ac", [] {});
    app.setMenuBar({{"Dosya", {{"Aç", "ac", ""}}}, {"Düzen", {{"Kes", "ac", ""}}}});
    GtkWidget* window = gtk_application_window_new(GTK_APPLICATION(app.gtkApplication()));
    gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(window), TRUE);
    gtk_widget_show_all(window);
    // GTK redraws from its event queue, so the titles are read after the pending events have been
    // handled.
    auto settle = [] {
      while (gtk_events_pending()) gtk_main_iteration();
    };
    settle();
    before = menuBarTitles(window);
    // The same window stays open across this call; making a new one would not show that the
    // existing bar follows the model.
    app.setMenuBar({{"File", {{"Open", "ac", ""}}}, {"Edit", {{"Cut", "ac", ""}}}});
    settle();
    after = menuBarTitles(window);
    gtk_widget_destroy(window);
    // Destroying the window does not end the run, since `startup` holds the application; without
    // this call the test would hang.
    app.quit();
  };
  // The process id keeps test runs at the same time apart; with a shared id the second would hand
  // its activation to the first and never run its own handler.
  DesktopApp app("com.ardenmoor.glifora.test" + std::to_string(::getpid()), handlers);
  self = &app;
  char name[] = "platform_desktop_tests";
  char* argv[] = {name, nullptr};
  app.run(1, argv);
  // Checked after the run: had the activation not come, both lists would be empty and fail here.
  EXPECT_EQ(before, (std::vector<std::string>{"Dosya", "Düzen"}));
  EXPECT_EQ(after, (std::vector<std::string>{"File", "Edit"}));
}

// The program as one Exec argument, as scripts/register-desktop writes it.
TEST(DesktopEntry, ExecArgument) {
  // In the last case the one backslash becomes two by quoting and four by string escaping, written
  // as eight in the C++ literal.
  const std::pair<const char*, const char*> durumlar[] = {
      {"/opt/glifora/bin/glifora", "/opt/glifora/bin/glifora"},
      {"/home/a b/glifora", "\"/home/a b/glifora\""},
      {"/x/100%/glifora", "\"/x/100%%/glifora\""},
      {"/x/\"q\"/$HOME/`g`", "\"/x/\\\\\"q\\\\\"/\\\\$HOME/\\\\`g\\\\`\""},
      {"/x/back\\slash", "\"/x/back\\\\\\\\slash\""},
  };
  for (const auto& [program, beklenen] : durumlar) EXPECT_EQ(execArgument(program), beklenen) << program;
}

}  // namespace
}  // namespace glifora::platform
