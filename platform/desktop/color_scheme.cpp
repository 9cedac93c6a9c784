// Light or dark style for GTK and, through GTK's prefer-dark setting, for the
// web view's prefers-color-scheme. The desktop's preference is the settings
// portal's org.freedesktop.appearance color-scheme (1: prefer dark, 2:
// prefer light, 0: no preference), followed as it changes; without a portal
// GTK's own setting at start stands for it.
#include <gio/gio.h>
#include <gtk/gtk.h>

#include <functional>

#include "platform/desktop/desktop.hpp"

namespace glifora::platform {

namespace {

const char* const PORTAL = "org.freedesktop.portal.Desktop";
const char* const PORTAL_PATH = "/org/freedesktop/portal/desktop";
const char* const SETTINGS = "org.freedesktop.portal.Settings";

struct Scheme {
  bool started = false;
  std::optional<bool> chosen;     // the user's choice, over the desktop's
  std::optional<bool> desktop;    // the portal's preference, once known
  bool gtkAtStart = false;        // GTK's own setting before we touched it
  std::function<void()> changed;  // hears every change of darkStyle()
  bool last = false;              // darkStyle() when `changed` last heard
};

Scheme& scheme() {
  static Scheme s;
  return s;
}

// Whether the web view's prefers-color-scheme reads dark: WebKitGTK takes
// it from GTK's prefer-dark setting and from a theme named dark.
bool webViewPrefersDark() {
  GtkSettings* settings = gtk_settings_get_default();
  if (!settings) return false;
  gboolean preferDark = FALSE;
  g_autofree char* theme = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &preferDark, "gtk-theme-name",
               &theme, nullptr);
  if (preferDark || (theme && g_str_has_suffix(theme, "-dark"))) return true;
  const char* forced = g_getenv("GTK_THEME");
  return forced && g_str_has_suffix(forced, ":dark");
}

void apply() {
  Scheme& s = scheme();
  const bool dark = s.chosen.value_or(s.desktop.value_or(s.gtkAtStart));
  GtkSettings* settings = gtk_settings_get_default();
  if (!settings) return;
  gboolean now = FALSE;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &now, nullptr);
  if (static_cast<bool>(now) != dark) {
    g_object_set(settings, "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
  }
  if (s.changed && darkStyle() != s.last) {
    s.last = darkStyle();
    s.changed();
  }
}

// A color-scheme value (possibly wrapped in variants) as a preference.
std::optional<bool> preference(GVariant* value) {
  g_autoptr(GVariant) v = g_variant_ref(value);
  while (v && g_variant_is_of_type(v, G_VARIANT_TYPE_VARIANT)) {
    GVariant* inner = g_variant_get_variant(v);
    g_variant_unref(v);
    v = inner;
  }
  if (!v || !g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32)) return std::nullopt;
  const guint32 n = g_variant_get_uint32(v);
  if (n == 1) return true;
  if (n == 2) return false;
  return std::nullopt;
}

void readDone(GObject* source, GAsyncResult* result, gpointer) {
  g_autoptr(GVariant) reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
  if (!reply) return;  // no portal: GTK's setting stands
  g_autoptr(GVariant) value = g_variant_get_child_value(reply, 0);
  scheme().desktop = preference(value);
  apply();
}

void settingChanged(GDBusConnection*, const char*, const char*, const char*, const char*,
                    GVariant* parameters, gpointer) {
  const char* ns = nullptr;
  const char* key = nullptr;
  g_autoptr(GVariant) value = nullptr;
  g_variant_get(parameters, "(&s&sv)", &ns, &key, &value);
  if (g_strcmp0(ns, "org.freedesktop.appearance") != 0 || g_strcmp0(key, "color-scheme") != 0) return;
  scheme().desktop = preference(value);
  apply();
}

void start() {
  Scheme& s = scheme();
  s.started = true;
  if (GtkSettings* settings = gtk_settings_get_default()) {
    gboolean dark = FALSE;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &dark, nullptr);
    s.gtkAtStart = dark;
  }
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return;  // kept for the rest of the run otherwise
  g_dbus_connection_signal_subscribe(bus, PORTAL, SETTINGS, "SettingChanged", PORTAL_PATH, nullptr,
                                     G_DBUS_SIGNAL_FLAGS_NONE, settingChanged, nullptr, nullptr);
  g_dbus_connection_call(bus, PORTAL, PORTAL_PATH, SETTINGS, "Read",
                         g_variant_new("(ss)", "org.freedesktop.appearance", "color-scheme"),
                         G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, readDone,
                         nullptr);
}

}  // namespace

void setDarkStyle(std::optional<bool> dark) {
  Scheme& s = scheme();
  if (!s.started) start();
  s.chosen = dark;
  apply();
}

// The page wears the user's choice, else what its prefers-color-scheme says.
bool darkStyle() {
  const Scheme& s = scheme();
  return s.chosen ? *s.chosen : webViewPrefersDark();
}

void onDarkStyleChange(std::function<void()> changed) {
  Scheme& s = scheme();
  s.last = darkStyle();
  s.changed = std::move(changed);
}

}  // namespace glifora::platform
