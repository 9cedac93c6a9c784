/*
 * Tests the desktop layer against the running system: files in a temporary config folder, a
 * mounted tmpfs, the process's environment variables and live GTK and WebKit widgets. The menu
 * tests run a DesktopApp whose activate handler does the work, gathers results in local variables
 * and quits; those results are compared after run() returns. The dialog test has no such app: it
 * works off GTK's events itself and finds the dialogs among the toplevel windows. Tests that open
 * windows go through NEEDS_DISPLAY first.
 */
#include "platform/desktop/desktop.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/desktop/desktop_app.hpp"
#include "platform/desktop/desktop_entry.hpp"
#include "platform/desktop/user_language.hpp"
#include "platform/desktop/web_window.hpp"
#include "platform/test_mounts.hpp"

namespace glifora::platform {
namespace {

namespace fs = std::filesystem;

// XDG_CONFIG_HOME in a temporary folder while it lives.
class TempConfig {
 public:
  TempConfig() {
    std::string pattern = (fs::temp_directory_path() / "glifora-desktop-XXXXXX").string();
    // mkdtemp writes the name it chose into the buffer it is given, so the pattern has to be a
    // modifiable string.
    root_ = ::mkdtemp(pattern.data());
    // Copied before the setenv below, which may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  }
  ~TempConfig() {
    // old_ is empty both for an unset variable and for an empty one; the XDG rules treat the two
    // alike, so unsetting serves for both.
    if (old_.empty()) {
      ::unsetenv("XDG_CONFIG_HOME");
    } else {
      ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    }
    // With an error code a failed removal is ignored instead of throwing out of the destructor.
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
  // The space, the percent sign and the quotes each need treatment in an Exec line. No such
  // program is created, since the test is about the text of the entry.
  std::string program = (temp.root() / "bir yer/50% \"glifora\"").string();
  ASSERT_TRUE(setAutostart(true, {program, "--login-item"}));
  EXPECT_TRUE(autostartEnabled());
  EXPECT_EQ(autostartFile(), (temp.root() / "config/autostart/glifora.desktop").string());

  // The command reads back through the desktop-entry rules as it was given.
  g_autoptr(GKeyFile) kf = g_key_file_new();
  ASSERT_TRUE(g_key_file_load_from_file(kf, autostartFile().c_str(), G_KEY_FILE_NONE, nullptr));
  // The writing is undone in reverse: this call removes the string escapes, the loop below folds
  // the doubled percent signs, and g_shell_parse_argv takes off the quotes.
  g_autofree char* exec = g_key_file_get_string(kf, "Desktop Entry", "Exec", nullptr);
  ASSERT_TRUE(exec);
  std::string tek;  // %% → %
  // Copies a character and then skips its twin, so 50%% reads as 50%, four signs as two, and a
  // single one stays.
  for (const char* p = exec; *p; ++p) {
    tek += *p;
    if (*p == '%' && p[1] == '%') ++p;
  }
  gchar** argv = nullptr;
  ASSERT_TRUE(g_shell_parse_argv(tek.c_str(), nullptr, &argv, nullptr));
  // Exactly two arguments: neither the spaces nor the quotes in the path have split it.
  ASSERT_TRUE(argv[0] && argv[1] && !argv[2]);
  EXPECT_EQ(std::string(argv[0]), program);
  EXPECT_EQ(std::string(argv[1]), "--login-item");
  g_strfreev(argv);

  // An entry the user switched off in the desktop settings counts as off.
  g_key_file_set_boolean(kf, "Desktop Entry", "X-GNOME-Autostart-enabled", FALSE);
  // Saved over the same file with its other keys kept, so the switch alone changes the answer from
  // on to off.
  g_key_file_save_to_file(kf, autostartFile().c_str(), nullptr);
  EXPECT_FALSE(autostartEnabled());

  // Turning autostart off needs no command, so the list is empty.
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
  // Works off what is already waiting, without blocking, so that a report from before the mount is
  // not counted.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  *changes = 0;
  // Declared after temp and so destroyed before it: the mount object goes first, then the folder
  // tree that holds its mount point.
  TestTmpfs tmpfs(point);
  if (!tmpfs.mounted()) GTEST_SKIP() << tmpfs.error();
  // Bounded so that a missed change fails instead of hanging.
  bool timedOut = false;
  // The timer also wakes the blocking iteration below, which could otherwise sleep for good when
  // no event comes.
  const guint timer = g_timeout_add_seconds(
      10, +[](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &timedOut);
  while (*changes == 0 && !timedOut) g_main_context_iteration(nullptr, TRUE);
  // A timer that has fired was removed by its own return value, and GLib would complain about a
  // second removal. One still pending points at a local variable and has to go before the test
  // returns.
  if (!timedOut) g_source_remove(timer);
  EXPECT_GT(*changes, 0);
}

TEST(UserLanguage, FromLanguageAndLocale) {
  const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  // Cleared first, so that the language of the machine running the test has no part in the
  // results.
  for (const char* n : names) ::unsetenv(n);
  EXPECT_TRUE(preferredLanguages().empty());
  EXPECT_EQ(userRegion(), "");
  ::setenv("LANGUAGE", "de_AT:C::tr", 1);
  ::setenv("LANG", "en_GB.UTF-8@euro", 1);
  // LANGUAGE is a list split at colons: C and the empty item drop out and de_AT becomes de-AT.
  // LANG follows at the end, without its encoding and modifier.
  EXPECT_EQ(preferredLanguages(), (std::vector<std::string>{"de-AT", "tr", "en-GB"}));
  // The region is taken from the locale and not from LANGUAGE, hence GB and not AT.
  EXPECT_EQ(userRegion(), "GB");
  ::setenv("LC_MESSAGES", "tr_TR.UTF-8", 1);
  // LC_MESSAGES outranks LANG, which is still set to en_GB.
  EXPECT_EQ(userRegion(), "TR");
  ::setenv("LC_ALL", "POSIX", 1);
  // LC_ALL outranks both others, and POSIX names no language: LANGUAGE's two entries remain, and
  // there is no region.
  EXPECT_EQ(preferredLanguages(), (std::vector<std::string>{"de-AT", "tr"}));
  EXPECT_EQ(userRegion(), "");
  for (const char* n : names) ::unsetenv(n);
}

// The top-level titles of the menu bar that GTK drew in a window.
std::vector<std::string> menuBarTitles(GtkWidget* window) {
  std::vector<std::string> titles;
  std::vector<GtkWidget*> todo{window};
  // Walks the widget tree with a stack of its own and stops at the first menu bar it meets; a tree
  // without one gives an empty list.
  while (!todo.empty()) {
    GtkWidget* w = todo.back();
    todo.pop_back();
    if (GTK_IS_MENU_BAR(w)) {
      // Frees the list alone; the widgets in it still belong to their container.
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

// Skips without a display, except in the run on a display of its own
// (GLIFORA_NEEDS_DISPLAY), where a missing one is a failure.
#define NEEDS_DISPLAY()                                                 \
  if (!gtk_init_check(nullptr, nullptr)) {                              \
    ASSERT_FALSE(std::getenv("GLIFORA_NEEDS_DISPLAY")) << "no display"; \
    GTEST_SKIP() << "no display";                                       \
  }

TEST(MenuBar, AWindowAlreadyOpenShowsTheReplacedMenus) {
  NEEDS_DISPLAY();
  std::vector<std::string> before, after;
  DesktopApp::Handlers handlers;
  // The app is built from the handlers and the handler needs the app, so it goes through this
  // pointer, which must be set before run().
  DesktopApp* self = nullptr;
  handlers.activate = [&] {
    DesktopApp& app = *self;
    // Both sets of menus use this one action, and it does nothing: the test compares titles and
    // activates no item.
    app.addAction("ac", [] {});
    app.setMenuBar({{"Dosya", {{"Aç", "ac", ""}}}, {"Düzen", {{"Kes", "ac", ""}}}});
    GtkWidget* window = gtk_application_window_new(GTK_APPLICATION(app.gtkApplication()));
    gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(window), TRUE);
    gtk_widget_show_all(window);
    // Runs what GTK has queued, without waiting for more, so that the titles are read after
    // pending updates.
    auto settle = [] {
      while (gtk_events_pending()) gtk_main_iteration();
    };
    settle();
    before = menuBarTitles(window);
    app.setMenuBar({{"File", {{"Open", "ac", ""}}}, {"Edit", {{"Cut", "ac", ""}}}});
    settle();
    after = menuBarTitles(window);
    gtk_widget_destroy(window);
    app.quit();
  };
  // The process id keeps this application id apart from that of another test run going on at the
  // same time.
  DesktopApp app("com.ardenmoor.glifora.test" + std::to_string(::getpid()), handlers);
  self = &app;
  char name[] = "platform_desktop_tests";
  char* argv[] = {name, nullptr};
  app.run(1, argv);
  EXPECT_EQ(before, (std::vector<std::string>{"Dosya", "Düzen"}));
  EXPECT_EQ(after, (std::vector<std::string>{"File", "Edit"}));
}

// The view's context menu, for the items WebKit offers where the pointer is:
// the editing ones in the program's words, none of a browser's, and no menu
// at all when nothing is left.
TEST(ContextMenu, OffersOnlyEditingInTheProgramsWords) {
  NEEDS_DISPLAY();
  using Items = std::vector<WebKitContextMenuAction>;
  // Stands for a separator in the lists below, where a stock action is expected.
  const WebKitContextMenuAction ayrac = WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION;
  // Pairs the items WebKit would offer with the labels that should remain: nullopt for no menu, an
  // empty string for a separator. In the text field case the separator before Select All stays,
  // while the one before the dropped Unicode item goes with it, so no menu ends in a separator.
  const std::pair<Items, std::optional<std::vector<std::string>>> durumlar[] = {
      // Anywhere on the page.
      {{WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
        WEBKIT_CONTEXT_MENU_ACTION_STOP, WEBKIT_CONTEXT_MENU_ACTION_RELOAD},
       std::nullopt},
      // On a preview.
      {{WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD},
       std::nullopt},
      // In a text field.
      {{WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE, WEBKIT_CONTEXT_MENU_ACTION_DELETE, ayrac,
        WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, ayrac, WEBKIT_CONTEXT_MENU_ACTION_UNICODE},
       std::vector<std::string>{"Kes", "Kopyala", "Yapıştır", "Sil", "", "Tümünü Seç"}},
      // Over selected text.
      {{WEBKIT_CONTEXT_MENU_ACTION_COPY, ayrac, WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
       std::vector<std::string>{"Kopyala"}},
  };
  std::vector<std::optional<std::vector<std::string>>> sunulan;
  DesktopApp::Handlers handlers;
  DesktopApp* self = nullptr;
  handlers.activate = [&] {
    WebWindow window(*self, {}, {});
    window.setEditLabels({"Kes", "Kopyala", "Yapıştır", "Sil", "Tümünü Seç"});
    // The signal has to be emitted on the web view itself, which is the window's child.
    GtkWidget* view = gtk_bin_get_child(GTK_BIN(window.gtkWindow()));
    for (const auto& [ogeler, beklenen] : durumlar) {
      WebKitContextMenu* menu = webkit_context_menu_new();
      for (WebKitContextMenuAction a : ogeler) {
        webkit_context_menu_append(menu, a == ayrac
                                             ? webkit_context_menu_item_new_separator()
                                             : webkit_context_menu_item_new_from_stock_action(a));
      }
      gboolean menuYok = FALSE;
      // Takes the place of a right click, with no event and no hit test result. The handler
      // changes the menu in place, and TRUE in menuYok means that none is to be shown.
      g_signal_emit_by_name(view, "context-menu", menu, nullptr, nullptr, &menuYok);
      std::optional<std::vector<std::string>> etiketler;
      if (!menuYok) {
        etiketler.emplace();
        // The list belongs to the menu, so it is read here and not freed.
        for (GList* i = webkit_context_menu_get_items(menu); i; i = i->next) {
          auto* oge = WEBKIT_CONTEXT_MENU_ITEM(i->data);
          // GTK 3's menu items carry their words in a GtkAction.
          G_GNUC_BEGIN_IGNORE_DEPRECATIONS
          GtkAction* eylem = webkit_context_menu_item_get_action(oge);
          etiketler->push_back(webkit_context_menu_item_is_separator(oge) || !eylem
                                   ? ""
                                   : gtk_action_get_label(eylem));
          G_GNUC_END_IGNORE_DEPRECATIONS
        }
      }
      sunulan.push_back(etiketler);
      g_object_unref(menu);
    }
    self->quit();
  };
  DesktopApp app("com.ardenmoor.glifora.test" + std::to_string(::getpid()), handlers);
  self = &app;
  char name[] = "platform_desktop_tests";
  char* argv[] = {name, nullptr};
  app.run(1, argv);
  // Fewer results would mean that activate did not run or stopped early. The loop below indexes
  // both arrays and relies on this check.
  ASSERT_EQ(sunulan.size(), std::size(durumlar));
  for (std::size_t i = 0; i < sunulan.size(); ++i) EXPECT_EQ(sunulan[i], durumlar[i].second) << i;
}

// Labels of every button inside the widget, internal children included.
std::vector<std::string> buttonLabels(GtkWidget* root) {
  std::vector<std::string> labels;
  std::vector<GtkWidget*> todo{root};
  while (!todo.empty()) {
    GtkWidget* w = todo.back();
    todo.pop_back();
    // Hidden buttons are passed over, and so are those without a label, such as buttons that show
    // just an icon.
    if (GTK_IS_BUTTON(w) && gtk_widget_get_visible(w)) {
      if (const char* l = gtk_button_get_label(GTK_BUTTON(w))) labels.push_back(l);
    }
    if (GTK_IS_CONTAINER(w)) {
      gtk_container_forall(
          GTK_CONTAINER(w),
          +[](GtkWidget* c, gpointer data) { static_cast<std::vector<GtkWidget*>*>(data)->push_back(c); },
          &todo);
    }
  }
  return labels;
}

// Gives the first visible toplevel of the type, or null. The window is borrowed: the list is freed
// here, the window is not. T and type must name the same class, since the cast itself checks
// nothing.
template <typename T>
T* toplevelOf(GType type) {
  g_autoptr(GList) all = gtk_window_list_toplevels();
  for (GList* w = all; w; w = w->next) {
    if (G_TYPE_CHECK_INSTANCE_TYPE(w->data, type) && gtk_widget_get_visible(GTK_WIDGET(w->data))) {
      return reinterpret_cast<T*>(w->data);
    }
  }
  return nullptr;
}

// The About box and the image chooser show the texts they are given, not
// GTK's own in the desktop's language; the About box has the icon.
TEST(Dialogs, ShowTheProgramsOwnTexts) {
  NEEDS_DISPLAY();
  auto settle = [] {
    while (gtk_events_pending()) gtk_main_iteration();
  };
  // The resources folder lies beside the test data folder, so the path is built from the parent of
  // the latter.
  const std::string icon =
      (fs::path(GLIFORA_TESTDATA).parent_path() / "resources/desktop/com.ardenmoor.glifora.svg")
          .string();
  showAbout(nullptr, {.name = "Glifora",
                      .version = "1.2.3",
                      .comments = "Fontları açıp kapatır.",
                      .licence = "Lisans: GPL-3.0-or-later",
                      .website = "https://glifora.ardenmoor.com/",
                      .websiteLabel = "Ana sayfa",
                      .title = "Glifora Hakkında",
                      .closeLabel = "Kapat",
                      .iconFile = icon});
  settle();
  GtkAboutDialog* about = toplevelOf<GtkAboutDialog>(GTK_TYPE_ABOUT_DIALOG);
  ASSERT_TRUE(about);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(about)), "Glifora Hakkında");
  EXPECT_STREQ(gtk_about_dialog_get_version(about), "1.2.3");
  EXPECT_STREQ(gtk_about_dialog_get_website_label(about), "Ana sayfa");
  // showAbout has no separate place for the licence: it appends it to the comments, so it is
  // looked for there.
  EXPECT_NE(std::string(gtk_about_dialog_get_comments(about)).find("GPL-3.0-or-later"),
            std::string::npos);
  EXPECT_TRUE(gtk_about_dialog_get_logo(about)) << "the application's icon";
  const std::vector<std::string> aboutButtons = buttonLabels(GTK_WIDGET(about));
  EXPECT_NE(std::find(aboutButtons.begin(), aboutButtons.end(), "Kapat"), aboutButtons.end());
  // GTK's own label must be gone as well, which shows that its button was relabelled and not
  // joined by a second one.
  EXPECT_EQ(std::find(aboutButtons.begin(), aboutButtons.end(), "_Close"), aboutButtons.end());
  // This also runs showAbout's destroy handler, which clears its pointer to the open box.
  gtk_widget_destroy(GTK_WIDGET(about));

  bool answered = false;
  chooseImage(nullptr, "Benzerini bul", "Vazgeç", "Bir görsel seç.", {"png"},
              [&](std::optional<std::string> chosen) {
                answered = true;
                EXPECT_FALSE(chosen);
              });
  settle();
  // Without a desktop portal, GtkFileChooserNative shows GTK's own GtkFileChooserDialog, which is
  // why the panel can be found as a toplevel.
  GtkFileChooserDialog* chooser = toplevelOf<GtkFileChooserDialog>(GTK_TYPE_FILE_CHOOSER_DIALOG);
  ASSERT_TRUE(chooser);
  std::vector<std::string> chooserButtons = buttonLabels(GTK_WIDGET(chooser));
  EXPECT_NE(std::find(chooserButtons.begin(), chooserButtons.end(), "Vazgeç"), chooserButtons.end());
  EXPECT_NE(std::find(chooserButtons.begin(), chooserButtons.end(), "Benzerini bul"),
            chooserButtons.end());
  // The native panel passes this answer on as its own response; choiceResponse then calls the
  // callback with nullopt.
  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
  settle();
  EXPECT_TRUE(answered);
}

// The program as one Exec argument, as scripts/register-desktop writes it.
TEST(DesktopEntry, ExecArgument) {
  // The expected texts carry C++ escapes on top of the entry's own. The last one holds four
  // backslashes in a row: quoting makes two of one, and the string rules double each. A percent
  // sign is enough to bring quotes, as the third case shows.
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
