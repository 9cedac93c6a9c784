// A settings portal for the end-to-end test: owns org.freedesktop.portal.Desktop
// on the session bus and answers org.freedesktop.portal.Settings for the
// desktop's colour scheme (org.freedesktop.appearance color-scheme: 0 no
// preference, 1 dark, 2 light), as a desktop's portal does. Prints "hazir"
// once it owns the name; each number then read from standard input becomes
// the scheme, announced by SettingChanged.
//   renk_portali SCHEME
#include <gio/gio.h>
#include <glib-unix.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* const ARAYUZ = R"(
<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="ReadOne">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/>
      <arg type="s" name="key"/>
      <arg type="v" name="value"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
</node>)";
const char* const YOL = "/org/freedesktop/portal/desktop";

guint32 sema = 0;
GDBusConnection* hat = nullptr;
GMainLoop* dongu = nullptr;

void cagri(GDBusConnection*, const char*, const char*, const char*, const char* yontem,
           GVariant* parametreler, GDBusMethodInvocation* cagri, gpointer) {
  const char* ad = nullptr;
  const char* anahtar = nullptr;
  g_variant_get(parametreler, "(&s&s)", &ad, &anahtar);
  if (g_strcmp0(ad, "org.freedesktop.appearance") != 0 || g_strcmp0(anahtar, "color-scheme") != 0) {
    g_dbus_method_invocation_return_dbus_error(cagri, "org.freedesktop.portal.Error.NotFound",
                                               "no such setting");
    return;
  }
  GVariant* deger = g_variant_new_uint32(sema);
  // Read wraps the value in one more variant than ReadOne, as the portal does.
  if (g_strcmp0(yontem, "Read") == 0) deger = g_variant_new_variant(deger);
  g_dbus_method_invocation_return_value(cagri, g_variant_new("(v)", deger));
}

GVariant* ozellik(GDBusConnection*, const char*, const char*, const char*, const char*, GError**,
                  gpointer) {
  return g_variant_new_uint32(2);
}

gboolean satir(gint fd, GIOCondition, gpointer) {
  char tampon[64];
  const ssize_t n = read(fd, tampon, sizeof tampon - 1);
  if (n <= 0) {
    // Standard input closed: the test is done with us.
    g_main_loop_quit(dongu);
    return G_SOURCE_REMOVE;
  }
  tampon[n] = '\0';
  sema = static_cast<guint32>(std::strtoul(tampon, nullptr, 10));
  g_dbus_connection_emit_signal(hat, nullptr, YOL, "org.freedesktop.portal.Settings",
                                "SettingChanged",
                                g_variant_new("(ssv)", "org.freedesktop.appearance", "color-scheme",
                                              g_variant_new_uint32(sema)),
                                nullptr);
  std::printf("degisti %u\n", sema);
  std::fflush(stdout);
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  sema = static_cast<guint32>(std::strtoul(argv[1], nullptr, 10));
  hat = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!hat) return 1;
  GDBusNodeInfo* bilgi = g_dbus_node_info_new_for_xml(ARAYUZ, nullptr);
  static const GDBusInterfaceVTable islevler = {cagri, ozellik, nullptr, {}};
  if (!g_dbus_connection_register_object(hat, YOL, bilgi->interfaces[0], &islevler, nullptr,
                                         nullptr, nullptr)) {
    return 1;
  }
  dongu = g_main_loop_new(nullptr, FALSE);
  g_bus_own_name_on_connection(
      hat, "org.freedesktop.portal.Desktop", G_BUS_NAME_OWNER_FLAGS_NONE,
      +[](GDBusConnection*, const char*, gpointer) {
        std::printf("hazir\n");
        std::fflush(stdout);
      },
      +[](GDBusConnection*, const char*, gpointer) { g_main_loop_quit(dongu); }, nullptr, nullptr);
  g_unix_fd_add(0, G_IO_IN, satir, nullptr);
  g_main_loop_run(dongu);
  return 0;
}
