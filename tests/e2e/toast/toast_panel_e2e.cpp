// The toast's panel on a real desktop, run by toast_e2e.py under Xvfb and a
// private session bus: ToastNotification.* where the bus starts dunst,
// ToastPopup.* where the bus offers no notification service at all.
//
// What the notification server received is read off the bus itself: the test
// becomes a bus monitor (org.freedesktop.DBus.Monitoring) on a connection of
// its own and decodes the Notify and CloseNotification calls, the replies
// with the ids and the server's signals. The popup is read off the X server.

// GoogleTest before Xlib, whose macros (None, Bool…) would break it.
#include <gtest/gtest.h>
// clang-format off
#include <gtk/gtk.h>
#include <gdk/gdkx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// clang-format on

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/toast_panel.hpp"

namespace glifora::platform {
namespace {

namespace fs = std::filesystem;

// The desktop the popup is placed on: an Xvfb screen of 1280×800 whose work
// area leaves out a top bar of 30 px and a dock of 80 px on the right, as a
// window manager would announce it (_NET_WORKAREA).
constexpr long kWorkArea[4] = {0, 30, 1200, 770};

// Runs the main loop until `done` holds or the time is up; whether it held.
template <class F>
bool waitUntil(F done, double seconds = 5) {
  const gint64 end = g_get_monotonic_time() + static_cast<gint64>(seconds * G_USEC_PER_SEC);
  while (!done()) {
    if (g_get_monotonic_time() > end) return false;
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(2000);
  }
  return true;
}

std::string orEmpty(const char* s) { return s ? s : ""; }

void pump(double seconds) {
  waitUntil([] { return false; }, seconds);
}

// A 64×64 PNG in a temporary folder, the application icon of the tests.
class TempIcon {
 public:
  TempIcon() {
    std::string pattern = (fs::temp_directory_path() / "glifora-toast-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    path_ = (dir_ / "simge.png").string();
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 64, 64);
    gdk_pixbuf_fill(pixbuf, 0x3a7bd5ff);
    gdk_pixbuf_save(pixbuf, path_.c_str(), "png", nullptr, nullptr);
    g_object_unref(pixbuf);
  }
  ~TempIcon() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  fs::path dir_;
  std::string path_;
};

// ---------------------------------------------------------------------------
// Notifications through dunst.

// The notification traffic on the session bus as a monitor sees it.
class ServerLog {
 public:
  struct Notify {
    std::string sender;
    guint32 serial = 0;
    std::string appName;
    guint32 replacesId = 0;
    std::string appIcon;
    std::string summary;
    std::string body;
    std::vector<std::string> actions;  // id, label, id, label…
    gint32 timeout = 0;
    guint32 id = 0;  // from the server's reply; 0 until it came
  };

  ServerLog() {
    GError* error = nullptr;
    g_autofree char* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (address) {
      conn_ = g_dbus_connection_new_for_address_sync(
          address,
          GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                               G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
          nullptr, nullptr, &error);
    }
    if (!conn_) {
      ADD_FAILURE() << "no session bus: " << (error ? error->message : "");
      g_clear_error(&error);
      return;
    }
    g_dbus_connection_add_filter(conn_, filter, this, nullptr);
    const char* rules[] = {"interface='org.freedesktop.Notifications'", "type='method_return'",
                           nullptr};
    GVariant* reply = g_dbus_connection_call_sync(
        conn_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Monitoring",
        "BecomeMonitor", g_variant_new("(^asu)", rules, 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
        nullptr, &error);
    if (!reply) {
      ADD_FAILURE() << "BecomeMonitor: " << error->message;
      g_clear_error(&error);
      return;
    }
    g_variant_unref(reply);
  }

  ~ServerLog() {
    if (conn_) {
      g_dbus_connection_close_sync(conn_, nullptr, nullptr);
      g_object_unref(conn_);
    }
  }

  std::vector<Notify> notifies() {
    std::lock_guard lock(mutex_);
    return notifies_;
  }
  std::vector<guint32> closeCalls() {
    std::lock_guard lock(mutex_);
    return closeCalls_;
  }
  std::vector<guint32> closedSignals() {
    std::lock_guard lock(mutex_);
    return closedSignals_;
  }
  // The nth Notify call once the server has answered it with an id.
  std::optional<Notify> answered(size_t n) {
    std::lock_guard lock(mutex_);
    if (notifies_.size() <= n || notifies_[n].id == 0) return std::nullopt;
    return notifies_[n];
  }

 private:
  // On GDBus's worker thread. Everything is recorded; only the bus's replies
  // to our own calls go on, since a monitor must never answer what it sees.
  static GDBusMessage* filter(GDBusConnection* conn, GDBusMessage* message, gboolean incoming,
                              gpointer data) {
    if (!incoming) return message;
    static_cast<ServerLog*>(data)->record(message);
    const GDBusMessageType type = g_dbus_message_get_message_type(message);
    const bool toUs = g_strcmp0(g_dbus_message_get_destination(message),
                                g_dbus_connection_get_unique_name(conn)) == 0;
    if (toUs && (type == G_DBUS_MESSAGE_TYPE_METHOD_RETURN || type == G_DBUS_MESSAGE_TYPE_ERROR)) {
      return message;
    }
    g_object_unref(message);
    return nullptr;
  }

  void record(GDBusMessage* message) {
    GVariant* body = g_dbus_message_get_body(message);
    const char* member = g_dbus_message_get_member(message);
    std::lock_guard lock(mutex_);
    switch (g_dbus_message_get_message_type(message)) {
      case G_DBUS_MESSAGE_TYPE_METHOD_CALL:
        if (g_strcmp0(member, "Notify") == 0 && body &&
            g_variant_is_of_type(body, G_VARIANT_TYPE("(susssasa{sv}i)"))) {
          Notify n;
          n.sender = orEmpty(g_dbus_message_get_sender(message));
          n.serial = g_dbus_message_get_serial(message);
          const char *app, *icon, *summary, *text;
          GVariantIter* actions;
          g_variant_get(body, "(&su&s&s&sas@a{sv}i)", &app, &n.replacesId, &icon, &summary, &text,
                        &actions, nullptr, &n.timeout);
          n.appName = app;
          n.appIcon = icon;
          n.summary = summary;
          n.body = text;
          const char* action;
          while (g_variant_iter_loop(actions, "&s", &action)) n.actions.push_back(action);
          g_variant_iter_free(actions);
          notifies_.push_back(std::move(n));
        } else if (g_strcmp0(member, "CloseNotification") == 0 && body &&
                   g_variant_is_of_type(body, G_VARIANT_TYPE("(u)"))) {
          guint32 id;
          g_variant_get(body, "(u)", &id);
          closeCalls_.push_back(id);
        }
        break;
      case G_DBUS_MESSAGE_TYPE_METHOD_RETURN:
        for (Notify& n : notifies_) {
          if (n.serial == g_dbus_message_get_reply_serial(message) &&
              n.sender == orEmpty(g_dbus_message_get_destination(message)) && body &&
              g_variant_is_of_type(body, G_VARIANT_TYPE("(u)"))) {
            g_variant_get(body, "(u)", &n.id);
          }
        }
        break;
      case G_DBUS_MESSAGE_TYPE_SIGNAL:
        if (g_strcmp0(member, "NotificationClosed") == 0 && body &&
            g_variant_is_of_type(body, G_VARIANT_TYPE("(uu)"))) {
          guint32 id, reason;
          g_variant_get(body, "(uu)", &id, &reason);
          closedSignals_.push_back(id);
        }
        break;
      default:
        break;
    }
  }

  GDBusConnection* conn_ = nullptr;
  std::mutex mutex_;
  std::vector<Notify> notifies_;
  std::vector<guint32> closeCalls_;
  std::vector<guint32> closedSignals_;
};

// Calls one of dunst's own control methods (what dunstctl does).
GVariant* dunst(const char* interface, const char* method, GVariant* args) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications", interface, method,
      args, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  if (!reply) {
    ADD_FAILURE() << method << ": " << error->message;
    g_clear_error(&error);
  }
  g_object_unref(bus);
  return reply;
}

// How many notifications dunst has on screen, and how many still wait to be.
std::pair<int, int> dunstCounts() {
  auto count = [](const char* property) {
    GVariant* reply = dunst("org.freedesktop.DBus.Properties", "Get",
                            g_variant_new("(ss)", "org.dunstproject.cmd0", property));
    if (!reply) return -1;
    GVariant* value;
    g_variant_get(reply, "(v)", &value);
    int n = g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)
                ? static_cast<int>(g_variant_get_uint32(value))
                : g_variant_get_int32(value);
    g_variant_unref(value);
    g_variant_unref(reply);
    return n;
  };
  return {count("displayedLength"), count("waitingLength")};
}

bool dunstShows(int n) {
  return waitUntil([n] { return dunstCounts() == std::pair{n, 0}; });
}

bool contains(const std::vector<guint32>& ids, guint32 id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST(ToastNotification, ReachesTheServerReplacesInPlaceAndClosesOnFadeOut) {
  TempIcon icon;
  ServerLog log;
  const ToastText text{"3 font açıldı", "Afiş <son> & kapak.indd", "Bulunamadı: A, B"};
  auto first = std::make_unique<ToastPanel>(text, icon.path(), 3.5, [] {});
  EXPECT_TRUE(first->isNotification());
  ASSERT_TRUE(waitUntil([&] { return log.answered(0).has_value(); }));
  const ServerLog::Notify one = *log.answered(0);
  EXPECT_EQ(one.appName, "Glifora");
  EXPECT_EQ(one.replacesId, 0u);
  EXPECT_EQ(one.summary, "3 font açıldı");
  // dunst reads the body as markup: the file name's < and & reach it escaped.
  EXPECT_EQ(one.body, "Afiş &lt;son&gt; &amp; kapak.indd\nBulunamadı: A, B");
  EXPECT_EQ(one.timeout, 3500);
  ASSERT_GE(one.actions.size(), 2u);
  EXPECT_EQ(one.actions[0], "default");
  g_autofree char* iconUri = g_filename_to_uri(icon.path().c_str(), nullptr, nullptr);
  EXPECT_EQ(one.appIcon, iconUri);
  ASSERT_TRUE(dunstShows(1));

  // The owner replaces a toast by destroying it and making the next at once.
  first.reset();
  auto second = std::make_unique<ToastPanel>(ToastText{"1 font açıldı", "2 dosya", ""}, icon.path(),
                                             8, [] {});
  EXPECT_TRUE(second->isNotification());
  ASSERT_TRUE(waitUntil([&] { return log.answered(1).has_value(); }));
  const ServerLog::Notify two = *log.answered(1);
  EXPECT_EQ(two.replacesId, one.id);
  EXPECT_EQ(two.id, one.id);
  EXPECT_EQ(two.body, "2 dosya");
  EXPECT_EQ(two.timeout, 8000);
  pump(0.3);
  EXPECT_TRUE(log.closeCalls().empty());
  EXPECT_TRUE(dunstShows(1));

  second->fadeOut();
  EXPECT_TRUE(contains(log.closeCalls(), two.id));
  EXPECT_TRUE(waitUntil([&] { return contains(log.closedSignals(), two.id); }));
  EXPECT_TRUE(dunstShows(0));
  second.reset();

  // After a toast that faded, the next one is a notification of its own;
  // destroyed with no successor, its panel goes too.
  {
    ToastPanel third(ToastText{"1 font açıldı", "Broşür.pdf", ""}, icon.path(), 3.5, [] {});
    ASSERT_TRUE(waitUntil([&] { return log.answered(2).has_value(); }));
    EXPECT_EQ(log.answered(2)->replacesId, 0u);
    EXPECT_NE(log.answered(2)->id, two.id);
    EXPECT_TRUE(dunstShows(1));
  }
  EXPECT_TRUE(dunstShows(0));
}

TEST(ToastNotification, ClickReachesOnlyTheLivingToastAndClosesIt) {
  TempIcon icon;
  ServerLog log;
  int clicks = 0;
  auto toast = std::make_unique<ToastPanel>(ToastText{"2 font açıldı", "Katalog.indd", ""},
                                            icon.path(), 8, [&] { ++clicks; });
  ASSERT_TRUE(waitUntil([&] { return log.answered(0).has_value(); }));
  const guint32 id = log.answered(0)->id;
  ASSERT_TRUE(dunstShows(1));
  // dunst's "do_action" (what a click runs when configured so).
  g_variant_unref(dunst("org.dunstproject.cmd0", "NotificationAction", g_variant_new("(u)", 0u)));
  EXPECT_TRUE(waitUntil([&] { return clicks == 1; }));
  EXPECT_TRUE(contains(log.closeCalls(), id));
  EXPECT_TRUE(dunstShows(0));
  toast->fadeOut();
  toast.reset();
  pump(0.3);
  EXPECT_EQ(clicks, 1);

  // A click the server sends after the toast was destroyed finds nobody.
  bool late = false;
  toast = std::make_unique<ToastPanel>(ToastText{"1 font açıldı", "Afiş.ai", ""}, icon.path(), 8,
                                       [&] { late = true; });
  ASSERT_TRUE(dunstShows(1));
  toast.reset();
  g_variant_unref(dunst("org.dunstproject.cmd0", "NotificationAction", g_variant_new("(u)", 0u)));
  EXPECT_TRUE(dunstShows(0));
  pump(0.3);
  EXPECT_FALSE(late);
}

// ---------------------------------------------------------------------------
// The popup, where no notification service answers.

Display* xdisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

struct XWindow {
  Window id;
  int x, y, width, height;
};

// Mapped override-redirect windows on the root: the popups.
std::vector<XWindow> popups() {
  Display* d = xdisplay();
  XSync(d, False);
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  std::vector<XWindow> found;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return found;
  gdk_x11_display_error_trap_push(gdk_display_get_default());
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
        a.override_redirect) {
      found.push_back({children[i], a.x, a.y, a.width, a.height});
    }
  }
  gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
  if (children) XFree(children);
  return found;
}

void clickAt(int x, int y) {
  Display* d = xdisplay();
  XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  pump(0.2);
}

TEST(ToastPopup, ShowsAtTheWorkAreasTopRightWithoutTakingTheFocus) {
  TempIcon icon;
  // The window the user works in, focused.
  GtkWidget* work = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(work), 400, 300);
  gtk_widget_show_all(work);
  ASSERT_TRUE(waitUntil([&] { return gtk_widget_get_mapped(work); }));
  const Window workId = gdk_x11_window_get_xid(gtk_widget_get_window(work));
  XSetInputFocus(xdisplay(), workId, RevertToParent, CurrentTime);
  pump(0.1);

  int clicks = 0;
  ToastPanel toast(ToastText{"3 font açıldı", "Afiş.indd", "Bulunamadı: A, B"}, icon.path(), 3.5,
                   [&] { ++clicks; });
  EXPECT_FALSE(toast.isNotification());
  ASSERT_TRUE(waitUntil([] { return popups().size() == 1; }));
  pump(0.4);  // faded in
  const XWindow popup = popups().at(0);
  EXPECT_EQ(popup.width, 340);
  EXPECT_EQ(popup.x + popup.width, kWorkArea[0] + kWorkArea[2] - 16);
  EXPECT_EQ(popup.y, kWorkArea[1] + 12);
  // Three lines of text and the insets, not a stretched or collapsed window.
  EXPECT_GT(popup.height, 60);
  EXPECT_LT(popup.height, 160);
  Window focused;
  int revert;
  XGetInputFocus(xdisplay(), &focused, &revert);
  EXPECT_EQ(focused, workId);

  // A click reaches the owner once; the popup stays for the owner to close.
  clickAt(popup.x + 100, popup.y + popup.height / 2);
  clickAt(popup.x + 100, popup.y + popup.height / 2);
  EXPECT_EQ(clicks, 1);
  XGetInputFocus(xdisplay(), &focused, &revert);
  EXPECT_EQ(focused, workId);
  gtk_widget_destroy(work);
}

TEST(ToastPopup, GoesAtOnceWhenDestroyedAndAfterItsFadeWhenFadedOut) {
  TempIcon icon;
  const ToastText text{"1 font açıldı", "Broşür.pdf", ""};
  auto toast = std::make_unique<ToastPanel>(text, icon.path(), 3.5, [] {});
  ASSERT_TRUE(waitUntil([] { return popups().size() == 1; }));
  toast.reset();
  EXPECT_TRUE(popups().empty());

  bool clicked = false;
  toast = std::make_unique<ToastPanel>(text, "/yok/simge.png", 3.5, [&] { clicked = true; });
  ASSERT_TRUE(waitUntil([] { return popups().size() == 1; }));
  const XWindow popup = popups().at(0);
  EXPECT_EQ(popup.width, 340);  // no icon, same panel
  toast->fadeOut();
  // Still fading: it is there, and a click on it reaches nobody.
  clickAt(popup.x + 100, popup.y + popup.height / 2);
  EXPECT_FALSE(clicked);
  EXPECT_TRUE(waitUntil([] { return popups().empty(); }, 1.0));
  toast.reset();
}

// What a window manager with a top bar and a right dock announces, set on
// the root window before GDK first reads it.
void announceWorkArea() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  Window root = DefaultRootWindow(d);
  Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  Atom supported = XInternAtom(d, "_NET_SUPPORTED", False);
  Atom workarea = XInternAtom(d, "_NET_WORKAREA", False);
  // The root serves as its own check window, as EWMH's pointer to itself.
  XChangeProperty(d, root, check, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&root), 1);
  XChangeProperty(d, root, supported, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&workarea), 1);
  XChangeProperty(d, root, workarea, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(kWorkArea), 4);
  XCloseDisplay(d);
}

}  // namespace
}  // namespace glifora::platform

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  glifora::platform::announceWorkArea();
  if (!gtk_init_check(&argc, &argv)) {
    fprintf(stderr, "no display\n");
    return 77;
  }
  return RUN_ALL_TESTS();
}
