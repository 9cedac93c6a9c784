// The toast's panel: a libnotify notification, or a GTK 3 popup of our own
// where no notification service answers.
//
// One notification serves every toast of the process. A newer toast updates
// it and shows it again, so the Notify call carries the older one's id as
// replaces_id and the server redraws its panel in place instead of drawing a
// second one beside it. That is why the destructor does not close the
// notification itself: it leaves the close to the next turn of the main loop,
// and a toast made before then takes the notification over. fadeOut closes
// at once, since nothing replaces a toast that fades.
//
// The server's signals (closed, the click's "default" action) can arrive at
// any time, also after the toast they were meant for is gone. They go to the
// one slot below, which knows which ToastPanel owns the notification now, if
// any; a ToastPanel gives up its claim before it goes.
//
// The protocol names notifications by number only. When we close one
// ourselves we forget its number at once (the server's NotificationClosed
// comes later), so that a toast shown meanwhile gets a number of its own and
// is not taken for the closed one when that signal arrives.
#include "platform/desktop/toast_panel.hpp"

#include <gtk/gtk.h>
#include <libnotify/notify.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace glifora::platform {

namespace {

constexpr const char* kAppName = "Glifora";

// The popup, in logical pixels.
constexpr int kPopupWidth = 340;
constexpr int kTextWidth = 258;
constexpr int kIconSize = 34;
constexpr int kRightGap = 16;  // from the work area's right edge
constexpr int kTopGap = 12;    // from the work area's top edge
constexpr int kTextLines = 3;
constexpr double kFadeInSeconds = 0.2;
constexpr double kFadeOutSeconds = 0.25;
constexpr guint kFadeStepMs = 16;

// Dark and translucent, like a HUD. Corners are rounded only with an RGBA
// visual ("rounded"); without a compositor they would show the desktop's
// black behind them.
constexpr const char* kPopupCss = R"css(
.glifora-toast { background-color: rgba(30, 30, 32, 0.90); border: none; }
.glifora-toast.rounded { background-color: rgba(30, 30, 32, 0.82); border-radius: 14px; }
.glifora-toast label.title { color: rgba(255, 255, 255, 0.95); font-size: 13pt; font-weight: 600; }
.glifora-toast label.subtitle { color: rgba(255, 255, 255, 0.62); font-size: 11.5pt; font-weight: 400; }
.glifora-toast label.missing { color: #ff9f0a; font-size: 11.5pt; font-weight: 500; }
)css";

std::string markupEscaped(const std::string& text) {
  g_autofree char* escaped = g_markup_escape_text(text.c_str(), -1);
  return escaped;
}

// The server's expire timeout in ms; its own default for a nonsense value.
int expireMs(double seconds) {
  if (!(seconds > 0)) return NOTIFY_EXPIRES_DEFAULT;
  double ms = std::round(seconds * 1000.0);
  return ms >= INT_MAX ? INT_MAX : static_cast<int>(ms);
}

// An icon name servers understand for a file: a file:// URI; nothing for a
// path that cannot be one.
std::string iconUri(const std::string& path) {
  if (path.empty()) return {};
  g_autofree char* absolute = g_canonicalize_filename(path.c_str(), nullptr);
  g_autofree char* uri = g_filename_to_uri(absolute, nullptr, nullptr);
  return uri ? uri : "";
}

}  // namespace

// The process's one notification and the toast that owns it now.
struct ToastPanel::Notification {
  NotifyNotification* note = nullptr;  // made once, kept for the run
  ToastPanel* owner = nullptr;         // the toast on screen in it, if any
  bool open = false;                   // on screen as far as we know
  guint pendingClose = 0;              // idle source of a deferred close

  static Notification& slot() {
    static Notification s;
    return s;
  }

  // Shows the toast as the notification; false when no server took it.
  bool show(ToastPanel* panel, const ToastText& text, const std::string& iconPath, double seconds) {
    static const bool ready = notify_init(kAppName);
    if (!ready) return false;

    std::string body = markupEscaped(text.subtitle);
    if (!text.missing.empty()) {
      if (!body.empty()) body += '\n';
      body += markupEscaped(text.missing);
    }
    // The summary is plain text for the server and may not be empty.
    const std::string summary = text.title.empty() ? kAppName : text.title;
    const std::string icon = iconUri(iconPath);

    if (!note) {
      note = notify_notification_new(summary.c_str(), nullptr, nullptr);
      g_signal_connect(note, "closed", G_CALLBACK(onClosed), nullptr);
    }
    // The icon is the application's (Notify's app_icon). Older libnotify
    // sends the update's icon there; from 0.8.4 on that one goes as the
    // image hint and the application's icon has a call of its own.
#if NOTIFY_CHECK_VERSION(0, 8, 4)
    notify_notification_set_app_icon(note, icon.empty() ? nullptr : icon.c_str());
    notify_notification_update(note, summary.c_str(), body.c_str(), nullptr);
#else
    notify_notification_update(note, summary.c_str(), body.c_str(),
                               icon.empty() ? nullptr : icon.c_str());
#endif
    notify_notification_set_timeout(note, expireMs(seconds));
    notify_notification_clear_actions(note);
    notify_notification_add_action(note, "default", kAppName, onAction, nullptr, nullptr);

    // The older toast's panel is still up: this one replaces it in place.
    if (pendingClose) {
      g_source_remove(pendingClose);
      pendingClose = 0;
    }
    owner = nullptr;
    if (!notify_notification_show(note, nullptr)) {
      if (open) closeNow();
      g_object_set(note, "id", 0, nullptr);
      return false;
    }
    owner = panel;
    open = true;
    return true;
  }

  // The toast gives the notification up: closed now, or on the next turn of
  // the main loop unless another toast takes it over first.
  void release(ToastPanel* panel, bool now) {
    if (owner != panel) return;
    owner = nullptr;
    if (!open) return;
    if (now) {
      closeNow();
    } else if (!pendingClose) {
      pendingClose = g_idle_add_full(G_PRIORITY_HIGH, closeLater, nullptr, nullptr);
    }
  }

  void closeNow() {
    if (pendingClose) {
      g_source_remove(pendingClose);
      pendingClose = 0;
    }
    if (!open) return;
    open = false;
    // A server that went away took its panel with it; nothing to report.
    notify_notification_close(note, nullptr);
    g_object_set(note, "id", 0, nullptr);
  }

  static gboolean closeLater(gpointer) {
    Notification& s = slot();
    s.pendingClose = 0;
    s.closeNow();
    return G_SOURCE_REMOVE;
  }

  // The server took the panel away (expired, dismissed).
  static void onClosed(NotifyNotification*, gpointer) { slot().open = false; }

  static void onAction(NotifyNotification*, char*, gpointer) {
    Notification& s = slot();
    ToastPanel* panel = s.owner;
    if (!panel) return;
    // A click takes the toast away; not every server closes it after an
    // action. The owner may destroy the ToastPanel from `clicked`, so
    // nothing of it is touched after the call.
    s.owner = nullptr;
    s.closeNow();
    if (auto clicked = std::exchange(panel->clicked_, nullptr)) clicked();
  }
};

// The popup: an override-redirect window (never managed by the window
// manager, so never focused) at the top-right of the primary monitor's work
// area, faded by stepping its opacity (no effect without a compositor).
struct ToastPanel::Popup {
  ToastPanel* panel;
  GtkWidget* window = nullptr;  // none when there is no display
  guint fade = 0;
  gint64 fadeStart = 0;
  double fadeFrom = 0;
  bool fadingOut = false;

  Popup(ToastPanel* p, const ToastText& text, const std::string& iconPath) : panel(p) {
    GdkScreen* screen = gdk_screen_get_default();
    if (!screen) return;
    addStyle(screen);

    window = gtk_window_new(GTK_WINDOW_POPUP);
    GtkWindow* w = GTK_WINDOW(window);
    gtk_window_set_type_hint(w, GDK_WINDOW_TYPE_HINT_NOTIFICATION);
    gtk_window_set_accept_focus(w, FALSE);
    gtk_window_set_focus_on_map(w, FALSE);
    gtk_window_set_title(w, kAppName);
    gtk_widget_set_size_request(window, kPopupWidth, -1);
    GtkStyleContext* style = gtk_widget_get_style_context(window);
    gtk_style_context_add_class(style, "glifora-toast");
    if (gdk_screen_is_composited(screen)) {
      if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen)) {
        gtk_widget_set_visual(window, rgba);
        gtk_style_context_add_class(style, "rounded");
      }
    }

    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_widget_set_margin_top(row, 12);
    gtk_widget_set_margin_start(row, 14);
    gtk_widget_set_margin_bottom(row, 12);
    gtk_widget_set_margin_end(row, 16);
    // Loaded at the device's scale so that it stays sharp on HiDPI screens.
    const int scale = gtk_widget_get_scale_factor(window);
    if (GdkPixbuf* pixbuf =
            iconPath.empty() ? nullptr
                             : gdk_pixbuf_new_from_file_at_size(iconPath.c_str(), kIconSize * scale,
                                                                kIconSize * scale, nullptr)) {
      cairo_surface_t* surface = gdk_cairo_surface_create_from_pixbuf(pixbuf, scale, nullptr);
      GtkWidget* image = gtk_image_new_from_surface(surface);
      gtk_widget_set_size_request(image, kIconSize, kIconSize);
      gtk_widget_set_valign(image, GTK_ALIGN_CENTER);
      gtk_box_pack_start(GTK_BOX(row), image, FALSE, FALSE, 0);
      cairo_surface_destroy(surface);
      g_object_unref(pixbuf);
    }
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
    gtk_widget_set_halign(column, GTK_ALIGN_START);
    gtk_widget_set_valign(column, GTK_ALIGN_CENTER);
    addLabel(column, text.title, "title");
    addLabel(column, text.subtitle, "subtitle");
    addLabel(column, text.missing, "missing");
    gtk_box_pack_start(GTK_BOX(row), column, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(window), row);

    gtk_widget_add_events(window, GDK_BUTTON_PRESS_MASK);
    g_signal_connect(window, "button-press-event", G_CALLBACK(onPress), this);

    place(screen);
    gtk_widget_set_opacity(window, 0);
    gtk_widget_show_all(window);
    startFade(false);
  }

  ~Popup() {
    if (fade) g_source_remove(fade);
    destroyWindow();
  }

  static void addStyle(GdkScreen* screen) {
    static GdkScreen* styled = nullptr;
    if (styled == screen) return;
    styled = screen;
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, kPopupCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
  }

  static void addLabel(GtkWidget* column, const std::string& text, const char* role) {
    if (text.empty()) return;
    GtkWidget* label = gtk_label_new(text.c_str());
    GtkLabel* l = GTK_LABEL(label);
    gtk_label_set_xalign(l, 0);
    gtk_label_set_line_wrap(l, TRUE);
    gtk_label_set_line_wrap_mode(l, PANGO_WRAP_WORD_CHAR);
    gtk_label_set_lines(l, kTextLines);
    gtk_label_set_ellipsize(l, PANGO_ELLIPSIZE_MIDDLE);
    // Exactly the column's width: wrapped lines break there, and the label
    // asks for no more however long its text.
    gtk_label_set_max_width_chars(l, 1);
    gtk_widget_set_size_request(label, kTextWidth, -1);
    gtk_style_context_add_class(gtk_widget_get_style_context(label), role);
    gtk_box_pack_start(GTK_BOX(column), label, FALSE, FALSE, 0);
  }

  void place(GdkScreen* screen) {
    GdkDisplay* display = gdk_screen_get_display(screen);
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    gtk_window_move(GTK_WINDOW(window), area.x + area.width - kRightGap - kPopupWidth,
                    area.y + kTopGap);
  }

  void startFade(bool out) {
    if (!window) return;
    if (fade) g_source_remove(fade);
    fadingOut = out;
    fadeFrom = gtk_widget_get_opacity(window);
    fadeStart = g_get_monotonic_time();
    fade = g_timeout_add(kFadeStepMs, fadeStep, this);
  }

  static gboolean fadeStep(gpointer data) {
    Popup* self = static_cast<Popup*>(data);
    const double duration = self->fadingOut ? kFadeOutSeconds : kFadeInSeconds;
    const double t =
        std::min(1.0, (g_get_monotonic_time() - self->fadeStart) / (duration * G_USEC_PER_SEC));
    const double to = self->fadingOut ? 0.0 : 1.0;
    gtk_widget_set_opacity(self->window, self->fadeFrom + (to - self->fadeFrom) * t);
    if (t < 1.0) return G_SOURCE_CONTINUE;
    self->fade = 0;
    if (self->fadingOut) self->destroyWindow();
    return G_SOURCE_REMOVE;
  }

  static gboolean onPress(GtkWidget*, GdkEventButton*, gpointer data) {
    Popup* self = static_cast<Popup*>(data);
    // The owner may destroy the ToastPanel (and this popup) from `clicked`.
    if (auto clicked = std::exchange(self->panel->clicked_, nullptr)) clicked();
    return TRUE;
  }

  void destroyWindow() {
    if (!window) return;
    g_signal_handlers_disconnect_by_data(window, this);
    gtk_widget_destroy(window);
    window = nullptr;
  }
};

ToastPanel::ToastPanel(const ToastText& text, const std::string& iconPath, double seconds,
                       std::function<void()> clicked)
    : clicked_(std::move(clicked)) {
  notification_ = Notification::slot().show(this, text, iconPath, seconds);
  if (!notification_) popup_ = std::make_unique<Popup>(this, text, iconPath);
}

ToastPanel::~ToastPanel() {
  clicked_ = nullptr;
  if (notification_) Notification::slot().release(this, false);
}

void ToastPanel::fadeOut() {
  clicked_ = nullptr;
  if (notification_) {
    Notification::slot().release(this, true);
  } else if (popup_) {
    popup_->startFade(true);
  }
}

bool ToastPanel::isNotification() const { return notification_; }

}  // namespace glifora::platform
